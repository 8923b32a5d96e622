// The three Cirrus Logic probes: GD-54xx/62x5, GD-64xx and the early chips.
#include <algorithm>

#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"

namespace svga {
namespace {

// GD-54xx: SR06 unlock key, SR0A BIOS memory code, SR0F DRAM straps, SR19 (62x5 only),
// SR1E VCLK denominator, GR09 offset register 0, CR27 ID.
constexpr int kSr06Unlock = 0x06;
constexpr int kSr0AScratch = 0x0A;
constexpr int kSr0FDramControl = 0x0F;
constexpr int kSr19PanelTiming = 0x19;
constexpr int kSr1EClockDenominator = 0x1E;
constexpr int kGr09Offset0 = 0x09;
constexpr int kCr27Id = 0x27;
constexpr int kUnlockKey = 0x12;
constexpr int kReadsLocked = 0x0F;

// GD-64xx: GR0A extension key, GR9A memory strap, GR AA ID.
constexpr int kGr0AKey = 0x0A;
constexpr int kGr9AMemory = 0x9A;
constexpr int kGrAAId = 0xAA;

// Early chips: CR0C start address high (scrambles the ID), CR1F ID, SR06 key.
constexpr int kCr0CStartHigh = 0x0C;
constexpr int kCr1FId = 0x1F;

int Crtc() { return chip_identity.CrtcPort; }

struct IdRange {
  int first, last, chip_id;
};

// CR27 of the chips whose offset register 0 is a full byte.
constexpr IdRange kCirrus54Ids[] = {
    {0x18, 0x18, 102}, {0x88, 0x88, 104}, {0x89, 0x89, 105}, {0x8A, 0x8A, 106}, {0x8B, 0x8B, 107},
    {0x8C, 0x8F, 108}, {0x90, 0x93, 110}, {0x94, 0x97, 109}, {0x98, 0x9B, 111}, {0x9C, 0x9F, 112},
    {0xA0, 0xA3, 113}, {0xA8, 0xAB, 114}, {0xB0, 0xB3, 115},
};
constexpr int kCirrus54Unknown = 100;
constexpr int kCirrusAvga2 = 102;
constexpr int kCirrus5430 = 113;
constexpr int kCirrus5434 = 114;
// The 62x5 by CR27 bits 6-7.
constexpr int kCirrus62x5Ids[4] = {116, 119, 117, 118};

int Cirrus54Id(int cr27) {
  for (const IdRange& range : kCirrus54Ids) {
    if (cr27 >= range.first && cr27 <= range.last) return range.chip_id;
  }
  return kCirrus54Unknown;
}

// From 512 KB by the DRAM straps of SR0F: bit 4 doubles, bits 3 and 4 together double
// again, and on the GD-5434 bit 7 doubles once more.
int MemoryFromDramStraps(bool bit7_counts) {
  const int straps = readIndexed(kSequencerPort, kSr0FDramControl);
  int memory_kb = 512;
  if (straps & 0x10) memory_kb *= 2;
  if ((straps & 0x18) == 0x18) memory_kb *= 2;
  if (bit7_counts && (straps & 0x80)) memory_kb *= 2;
  return memory_kb;
}

constexpr int kCirrus64Unknown = 124;
constexpr int kCirrus6410 = 126;

int Cirrus64Id(int id) {
  if (id < 0x40 || id >= 0x90) return kCirrus64Unknown;
  switch (id >> 4) {
    case 4: return 129;
    case 5: return 127;
    case 6: return 125;
    case 7: return 128;
    default: return kCirrus6410;
  }
}

int SwapNibbles(int value) { return ((value << 4) | (value >> 4)) & 0xFF; }

}  // namespace

int ProbeCirrus54() {
  const int saved_unlock = readIndexed(kSequencerPort, kSr06Unlock);
  writeIndexed(kSequencerPort, kSr06Unlock, 0x00);
  if (readIndexed(kSequencerPort, kSr06Unlock) != kReadsLocked) {
    writeIndexed(kSequencerPort, kSr06Unlock, saved_unlock);
    return 0;
  }
  // From here on the extensions stay unlocked: the chip's own code expects them so.
  writeIndexed(kSequencerPort, kSr06Unlock, kUnlockKey);
  if (readIndexed(kSequencerPort, kSr06Unlock) != kUnlockKey ||
      !testIndexedBits(kSequencerPort, kSr1EClockDenominator, 0x3F)) {
    return 0;
  }

  ChipIdentity& chip = chip_identity;
  const int id = readIndexed(Crtc(), kCr27Id);
  chip.ChipSubversion = id;
  const int scratch = readIndexed(kSequencerPort, kSr0AScratch);
  switch (scratch & 0x18) {
    case 0x08: chip.VideoMemoryKb = 512; break;
    case 0x10: chip.VideoMemoryKb = 1024; break;
    case 0x18: chip.VideoMemoryKb = 2048; break;
    default: break;
  }

  if (testIndexedByte(kGraphicsPort, kGr09Offset0)) {
    chip.ChipId = Cirrus54Id(id);
  } else if (testIndexedByte(kSequencerPort, kSr19PanelTiming)) {
    chip.ChipId = kCirrus62x5Ids[(id >> 6) & 3];
    chip.VideoMemoryKb = 512;
  } else {
    // The oldest chips keep their memory code in SR0A bits 0-1.
    chip.ChipId = kCirrusAvga2;
    if ((scratch & 0x03) == 1) chip.VideoMemoryKb = 512;
    if ((scratch & 0x03) == 2) chip.VideoMemoryKb = 1024;
  }

  if (chip.ChipId == kCirrus5430 || chip.ChipId == kCirrus5434) {
    chip.VideoMemoryKb = MemoryFromDramStraps(chip.ChipId == kCirrus5434);
  }
  // The GD-5422 to 5429 BIOS codes only 512 KB steps below 1 MB; the straps tell more.
  if (chip.ChipId >= 108 && chip.ChipId <= 112 && chip.VideoMemoryKb < 1024) {
    chip.VideoMemoryKb = MemoryFromDramStraps(false);
  }

  chip.ChipFamily = kFamilyCirrus54;
  chip.chipSetup = Cirrus54Setup;
  chip.ChipFlags |= kChipProbeBits07;
  return 1;
}

int ProbeCirrus64() {
  const int saved_key = readIndexed(kGraphicsPort, kGr0AKey);
  auto reject = [saved_key] {
    writeIndexed(kGraphicsPort, kGr0AKey, saved_key);
    return 0;
  };
  // The nibble-swapped key closes the extensions (reads 00h), the key opens them (01h).
  writeIndexed(kGraphicsPort, kGr0AKey, 0xCE);
  if (readIndexed(kGraphicsPort, kGr0AKey) != 0x00) return reject();
  writeIndexed(kGraphicsPort, kGr0AKey, 0xEC);
  if (readIndexed(kGraphicsPort, kGr0AKey) != 0x01) return reject();

  ChipIdentity& chip = chip_identity;
  const int id = readIndexed(kGraphicsPort, kGrAAId);
  chip.ChipSubversion = id;
  chip.ChipId = Cirrus64Id(id);
  chip.VideoMemoryKb = std::min(256 << (readIndexed(kGraphicsPort, kGr9AMemory) & 3), 1024);
  if (chip.ChipId == kCirrus6410 || chip.ChipId == kCirrus64Unknown) return reject();

  chip.ChipFamily = kFamilyCirrus64;
  chip.chipSetup = Cirrus64Setup;
  chip.ChipFlags |= kChipProbeBits0F;
  writeIndexed(kGraphicsPort, kGr0AKey, saved_key);
  return 1;
}

int ProbeCirrusEarly() {
  const int saved_key = readIndexed(kSequencerPort, kSr06Unlock);
  const int saved_start = readIndexed(Crtc(), kCr0CStartHigh);
  // CR1F reads the ID exclusive-or the start address high byte.
  writeIndexed(Crtc(), kCr0CStartHigh, 0x00);
  const int id = readIndexed(Crtc(), kCr1FId);
  chip_identity.ChipSubversion = id;

  bool recognised = false;
  writeIndexed(kSequencerPort, kSr06Unlock, SwapNibbles(id));
  if (readIndexed(kSequencerPort, kSr06Unlock) == 0x00) {
    writeIndexed(kSequencerPort, kSr06Unlock, id);
    recognised = readIndexed(kSequencerPort, kSr06Unlock) == 0x01;
  }
  if (recognised) {
    switch (id) {
      case 0xCA: chip_identity.ChipId = 183; break;
      case 0xEA: chip_identity.ChipId = 181; break;
      case 0xEC: chip_identity.ChipId = 182; break;
      default: chip_identity.ChipId = 180; break;
    }
    chip_identity.ChipFamily = kFamilyCirrus;
  }
  writeIndexed(Crtc(), kCr0CStartHigh, saved_start);
  writeIndexed(kSequencerPort, kSr06Unlock, saved_key);
  return recognised ? 1 : 0;
}

}  // namespace svga
