// Video Seven V7VGA chips.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"
#include "svga/chips/video_bios.h"

namespace svga {
namespace {

constexpr int kSr06ExtensionsControl = 0x06;
constexpr int kEnableKey = 0xEA;
constexpr int kCr0CStartHigh = 0x0C;
constexpr int kCr1FId = 0x1F;
constexpr int kSr8ERevisionLow = 0x8E;
constexpr int kSr8FRevisionHigh = 0x8F;
// CR1F reads CR0C exclusive-or EAh.
constexpr int kIdProbe = 0x55;
constexpr int kIdAnswer = 0xBF;
// The BIOS's memory query: AH bits 0-6 are the memory in 256 KB units.
constexpr int kVendorMemoryQuery = 0x6F07;

constexpr int kVideo7Unknown = 340;

struct Revision {
  int revision;
  int chip_id;
};

constexpr Revision kRevisions[] = {
    {0x7151, 344}, {0x7152, 345}, {0x7760, 346}, {0x7763, 347}, {0x7764, 348}, {0x7765, 349},
};

// The chips the set-up cannot drive are named and rejected: the VEGA (8000h and up), the
// 208-13 (70xxh) and the 208A (714xh).
int RejectedId(int revision) {
  if (revision >= 0x8000) return 341;
  if ((revision & 0xFF00) == 0x7000) return 342;
  if ((revision & 0xFFF0) == 0x7140) return 343;
  return 0;
}

}  // namespace

int ProbeVideo7() {
  ChipIdentity& chip = chip_identity;
  const int crtc = chip.CrtcPort;
  const int saved_control = readIndexed(kSequencerPort, kSr06ExtensionsControl);
  writeIndexed(kSequencerPort, kSr06ExtensionsControl, kEnableKey);
  const int saved_start = readIndexed(crtc, kCr0CStartHigh);
  writeIndexed(crtc, kCr0CStartHigh, kIdProbe);
  const int id = readIndexed(crtc, kCr1FId);
  writeIndexed(crtc, kCr0CStartHigh, saved_start);
  auto finish = [saved_control](int result) {
    writeIndexed(kSequencerPort, kSr06ExtensionsControl, saved_control);
    return result;
  };
  if (id != kIdAnswer) return finish(0);

  const int revision = readIndexed(kSequencerPort, kSr8FRevisionHigh) * 256 +
                       readIndexed(kSequencerPort, kSr8ERevisionLow);
  chip.ChipSubversion = revision;
  if (const int rejected = RejectedId(revision); rejected != 0) {
    chip.ChipId = rejected;
    return finish(0);
  }
  chip.ChipId = kVideo7Unknown;
  for (const Revision& entry : kRevisions) {
    if (entry.revision == revision) chip.ChipId = entry.chip_id;
  }
  // The memory comes from the BIOS's own query, whose answer lands in VideoRegsIn.
  videoBiosCall(kVendorMemoryQuery);
  switch ((VideoRegsIn.ax >> 8) & 0x7F) {
    case 2: chip.VideoMemoryKb = 512; break;
    case 4: chip.VideoMemoryKb = 1024; break;
    default: break;
  }
  chip.ChipFamily = kFamilyVideo7;
  chip.ChipFlags |= kChipProbeBits0F;
  chip.chipSetup = Video7Setup;
  return finish(1);
}

}  // namespace svga
