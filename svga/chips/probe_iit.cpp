// IIT AGX: an XGA-compatible adapter on a VGA core that answers like a Trident 8800.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr int kSr0BVersion = 0x0B;
constexpr int kSr0EModeControl = 0x0E;
constexpr int kApertureIndexPort = 0x2168;

// In the new register mode SR0E inverts bit 1 of what is written: 00h reads back as 02h.
// The register is given back by writing its value with bit 1 inverted.
bool AnswersLikeTrident() {
  OutByte(kSequencerPort, kSr0EModeControl);
  const uint8_t saved = InByte(kSequencerPort + 1);
  OutByte(kSequencerPort + 1, 0x00);
  const uint8_t read_back = InByte(kSequencerPort + 1);
  OutByte(kSequencerPort + 1, saved);
  if ((read_back & 0x0F) != 0x02) return false;
  OutByte(kSequencerPort + 1, saved ^ 0x02);
  return true;
}

}  // namespace

void IitSetup() {}

int ProbeIit() {
  const int saved_mode = readIndexed(kSequencerPort, kSr0BVersion);
  writeIndexed(kSequencerPort, kSr0BVersion, 0x00);
  const int version = InByte(kSequencerPort + 1);
  ChipIdentity& chip = chip_identity;
  chip.ChipSubversion = version;
  const bool accepted =
      AnswersLikeTrident() && version == 2 && testPortBits(kApertureIndexPort, 0x0F);
  if (accepted) {
    chip.ExtPort = 0x2160;
    chip.ChipFamily = kFamilyIit;
    chip.ChipId = 320;
    chip.CoprocSegment = 0xB1F0;
    chip.ApertureBase = 0xFF800000u;
    chip.ChipFlags |= kChipProbeBits0F;
    chip.chipSetup = IitSetup;
  }
  writeIndexed(kSequencerPort, kSr0BVersion, saved_mode);
  return accepted ? 1 : 0;
}

}  // namespace svga
