// Weitek 5086/5186/5286 and the P9000 boards built around them.
#include <cstdint>

#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"
#include "svga/chips/video_bios.h"
#include "svga/platform/addresses.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr int kSr07Revision = 0x07;
constexpr int kSr10 = 0x10;
constexpr int kSr11Protection = 0x11;
constexpr int kSr12Extension = 0x12;
constexpr uint8_t kProtectionBit = 0x20;  // SR11 bit 5
constexpr uint16_t kSegmentSelectPort = 0x3CD;

// The board BIOS of the P9000 boards: AH bit 4 set names another coprocessor.
constexpr int kBoardQuery = 0x1DAA;
constexpr uint32_t kBoardQueryKey = 0xFDEC;
constexpr uint32_t kOtherCoprocessor = 0x10;  // AH bit 4

constexpr uint32_t kRomSearchFirst = 0xC0000;
constexpr uint32_t kRomSearchLast = 0xC07FF;
constexpr char kViperText[] = "VIPER";

constexpr int kWeitekUnknown = 360;
constexpr int kWeitek5086 = 361;
constexpr int kWeitekP9000 = 365;

// SR11 bit 5 changes only on the third of three SR11 writes in a row: the value read,
// twice, then the new one. Returns the value SR11 held first.
uint8_t WriteProtection(bool locked) {
  const uint8_t first = readIndexed(kSequencerPort, kSr11Protection);
  writeIndexed(kSequencerPort, kSr11Protection, first);
  writeIndexed(kSequencerPort, kSr11Protection, first);
  const uint8_t again = readIndexed(kSequencerPort, kSr11Protection);
  writeIndexed(kSequencerPort, kSr11Protection,
               locked ? again | kProtectionBit : again & ~kProtectionBit);
  return first;
}

char Lower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c); }

// The text as a whole zero-terminated string at `at`, letter case aside.
bool TextAt(const uint8_t* at) {
  for (uint32_t i = 0;; ++i) {
    const uint8_t c = at[i];
    if (Lower(c) != Lower(uint8_t(kViperText[i]))) return false;
    if (c == 0) return true;
  }
}

bool BiosNamesViper() {
  const uint8_t* rom = HostAddress(kRomSearchFirst, MemoryAccess::read);
  if (rom == nullptr) return false;
  for (uint32_t at = 0; at <= kRomSearchLast - kRomSearchFirst; ++at) {
    if (TextAt(rom + at)) return true;
  }
  return false;
}

}  // namespace

int ProbeWeitek() {
  const uint8_t saved = readIndexed(kSequencerPort, kSr11Protection);
  // Locked, SR12 must hold nothing; open, SR12 and the segment select hold every bit.
  WriteProtection(true);
  bool found = false;
  if (!testIndexedByte(kSequencerPort, kSr12Extension)) {
    WriteProtection(false);
    found =
        testIndexedByte(kSequencerPort, kSr12Extension) && testPortBits(kSegmentSelectPort, 0xFF);
    if (found) chip_identity.ChipSubversion = readIndexed(kSequencerPort, kSr07Revision) >> 5;
  }
  writeIndexed(kSequencerPort, kSr11Protection, saved);
  if (!found) {
    const uint8_t first = WriteProtection(false);
    writeIndexed(kSequencerPort, kSr10, readIndexed(kSequencerPort, kSr10) & 0x0F);
    (void)readIndexed(kSequencerPort, kSr10);
    writeIndexed(kSequencerPort, kSr11Protection, first);
    return 0;
  }

  ChipIdentity& chip = chip_identity;
  const int32_t revision = chip.ChipSubversion;
  chip.ChipId = (revision >= 0 && revision <= 2) ? kWeitek5086 + revision : kWeitekUnknown;
  if (!BiosNamesViper()) {
    chip.ChipFamily = kFamilyWeitek;
  } else {
    VideoRegsIn.bx = kBoardQueryKey;
    videoBiosCall(kBoardQuery);
    if ((VideoRegsOut.ax >> 8) & kOtherCoprocessor) {
      chip.ChipFamily = kFamilyEga;
    } else {
      chip.ChipId = kWeitekP9000;
      chip.ChipFamily = kFamilyP9000;
    }
  }
  if (chip.ChipFamily == kFamilyEga) return 0;
  chip.ChipFlags |= kChipProbeBits0F;
  chip.chipSetup = WeitekSetup;
  return 1;
}

}  // namespace svga
