// Western Digital (Paradise): PVGA1A and the WD90Cxx chips.
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"

namespace svga {
namespace {

// The three keys: PR5 (GR0F) for GR09-GR0E, PR10 (CR29) for CR2A and up, PR20 (SR06) for
// SR07 and up.
constexpr int kGr0FPr5 = 0x0F;
constexpr int kCr29Pr10 = 0x29;
constexpr int kSr06Pr20 = 0x06;
constexpr int kPr5Locked = 0x17;
constexpr int kPr5Unlocked = 0x05;
constexpr int kPr10KeyMask = 0x8F;
constexpr int kPr10Unlocked = 0x85;
constexpr int kPr20Unlocked = 0x48;

constexpr int kGr09Pr0A = 0x09;  // bank A, bits 0-6 on every chip
constexpr int kGr0BPr1 = 0x0B;   // bits 6-7: memory-size strap
constexpr int kCr2BPr12 = 0x2B;  // scratch pad, 90C00 and later
constexpr int kCr31PanelControl = 0x31;
constexpr int kCr32PanelStatus = 0x32;
constexpr int kCr34PanelUnlock = 0x34;
constexpr int kCr36IdHigh = 0x36;
constexpr int kCr37IdLow = 0x37;
constexpr int kCr3EExtension = 0x3E;  // bit 7: 2 MB strap (90C33 and later)
constexpr int kSr07Pr21 = 0x07;
constexpr int kSr10Pr30 = 0x10;
constexpr int kSr14Pr34 = 0x14;
constexpr int kPanelUnlockKey = 0xA6;

constexpr int kPvga1a = 131;
constexpr int kWd90c00 = 132;
constexpr int kWd90c10 = 133;
constexpr int kWd90c11 = 134;
constexpr int kWd90c20 = 135;
constexpr int kWd90c20a = 136;
constexpr int kWd90c22 = 137;
constexpr int kWd90c33 = 143;

struct IdDigits {
  int digits;  // CR36 * 256 + CR37
  int chip_id;
};

constexpr IdDigits kIdDigits[] = {
    {0x3234, 138}, {0x3236, 139}, {0x3330, 141}, {0x3331, 142},
    {0x3333, 143}, {0x3335, 144}, {0x3337, 140},
};

int Crtc() { return chip_identity.CrtcPort; }

// The flat-panel chips: told apart by the bits of CR31 that stick. Their flat-panel
// registers are left unlocked unless the panel status says otherwise.
int IdentifyFlatPanelChip() {
  int chip_id = kWd90c20;
  if (testIndexedBits(Crtc(), kCr31PanelControl, 0x68)) {
    chip_id = kWd90c22;
  } else if (testIndexedBits(Crtc(), kCr31PanelControl, 0x90)) {
    chip_id = kWd90c20a;
  }
  writeIndexed(Crtc(), kCr34PanelUnlock, kPanelUnlockKey);
  if (readIndexed(Crtc(), kCr32PanelStatus) & 0x20) writeIndexed(Crtc(), kCr34PanelUnlock, 0x00);
  return chip_id;
}

// The chips with ID digits in CR36/CR37; an unknown pair leaves ChipId as it was.
void IdentifyByDigits() {
  const int saved_unlock = readIndexed(Crtc(), kCr34PanelUnlock);
  writeIndexed(Crtc(), kCr34PanelUnlock, 0x00);
  const int digits = readIndexed(Crtc(), kCr36IdHigh) * 256 + readIndexed(Crtc(), kCr37IdLow);
  chip_identity.ChipSubversion = digits;
  for (const IdDigits& entry : kIdDigits) {
    if (entry.digits == digits) chip_identity.ChipId = entry.chip_id;
  }
  writeIndexed(Crtc(), kCr34PanelUnlock, saved_unlock);
}

// The 90C00 and later, with PR10 open.
int IdentifyLaterChip() {
  const int saved_pr20 = readIndexed(kSequencerPort, kSr06Pr20);
  writeIndexed(kSequencerPort, kSr06Pr20, kPr20Unlocked);
  int chip_id = chip_identity.ChipId;
  if (!testIndexedBits(kSequencerPort, kSr07Pr21, 0xF0)) {
    chip_id = kWd90c00;
  } else if (!testIndexedByte(kSequencerPort, kSr10Pr30)) {
    chip_id = IdentifyFlatPanelChip();
  } else if (testIndexedBits(kSequencerPort, kSr14Pr34, 0x0F)) {
    IdentifyByDigits();
    chip_id = chip_identity.ChipId;
  } else {
    chip_id = testIndexedBits(kSequencerPort, kSr10Pr30, 0x04) ? kWd90c11 : kWd90c10;
  }
  writeIndexed(kSequencerPort, kSr06Pr20, saved_pr20);
  return chip_id;
}

}  // namespace

int ProbeWesternDigital() {
  const int saved_pr5 = readIndexed(kGraphicsPort, kGr0FPr5);
  auto reject = [saved_pr5] {
    writeIndexed(kGraphicsPort, kGr0FPr5, saved_pr5);
    return 0;
  };
  // Bank A must be locked by PR5 and open once PR5 holds the key.
  writeIndexed(kGraphicsPort, kGr0FPr5, saved_pr5 | kPr5Locked);
  if (testIndexedBits(kGraphicsPort, kGr09Pr0A, 0x7F)) return reject();
  writeIndexed(kGraphicsPort, kGr0FPr5, kPr5Unlocked);
  if (!testIndexedBits(kGraphicsPort, kGr09Pr0A, 0x7F)) return reject();

  ChipIdentity& chip = chip_identity;
  const int saved_pr10 = readIndexed(Crtc(), kCr29Pr10);
  writeIndexed(Crtc(), kCr29Pr10, (saved_pr10 & ~kPr10KeyMask) | kPr10Unlocked);
  chip.ChipId = testIndexedByte(Crtc(), kCr2BPr12) ? IdentifyLaterChip() : kPvga1a;
  writeIndexed(Crtc(), kCr29Pr10, saved_pr10);

  switch ((readIndexed(kGraphicsPort, kGr0BPr1) >> 6) & 3) {
    case 2: chip.VideoMemoryKb = 512; break;
    case 3: chip.VideoMemoryKb = 1024; break;
    default: break;
  }
  if (chip.ChipId >= kWd90c33 && (readIndexed(Crtc(), kCr3EExtension) & 0x80)) {
    chip.VideoMemoryKb = 2048;
  }
  // The flat-panel 90C20/20A/22 get no set-up routine.
  if (chip.ChipId < kWd90c20 || chip.ChipId > kWd90c22) {
    chip.chipSetup = WesternDigitalSetup;
    chip.ChipFlags |= kChipProbeBits07;
  }
  chip.ChipFamily = kFamilyWesternDigital;
  writeIndexed(kGraphicsPort, kGr0FPr5, saved_pr5);
  return 1;
}

}  // namespace svga
