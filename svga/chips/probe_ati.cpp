// ATI: the Mach64 by its scratch register, the other chips by the signature of ATI's BIOS.
#include "svga/chips/bios_rom.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/register_access.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr uint16_t kMach64Scratch0 = 0x42EC;
constexpr uint16_t kMach64MemoryControl = 0x52EC;
constexpr uint16_t kMach32MiscOptions = 0x36EE;
constexpr uint16_t kMach32ChipId = 0xFAEE;
constexpr uint16_t kMach64ExtendedPort = 0x1CE;
// GR50 := CEh, GR51 := 81h: the extended registers at 1CEh, enabled.
constexpr uint16_t kGr50PortLow = 0xCE50;
constexpr uint16_t kGr51PortHigh = 0x8151;

constexpr uint32_t kRomExtendedPort = 0x10;
constexpr uint32_t kRomSignature = 0x31;
constexpr uint32_t kRomFamily = 0x40;
constexpr uint32_t kRomRevision = 0x43;

constexpr int kAtiB0Control = 0xB0;
constexpr int kAtiBBStraps = 0xBB;

constexpr int kAtiUnknown = 400;
constexpr int kAti18800 = 402;
constexpr int kAti18800_1 = 403;
constexpr int kAti28800_2 = 404;
constexpr int kAti28800_4 = 405;
constexpr int kAti28800_5 = 406;
constexpr int kAtiMach32 = 408;
constexpr int kAtiMach32_3 = 409;
constexpr int kAtiMach32_6 = 410;
constexpr int kAtiMach32Ax = 411;
constexpr int kAtiMach32Lx = 412;
constexpr int kAtiMach64 = 413;

// MEM_CNTL bits 0-2.
constexpr int kMach64MemoryKb[8] = {512, 1024, 2048, 4096, 6144, 8192, 12288, 8192};

// Leaves the pattern in the register, so the caller has to save the old value first and put it
// back.
bool ScratchHolds(uint32_t pattern) {
  OutDword(kMach64Scratch0, pattern);
  return InDword(kMach64Scratch0) == pattern;
}

// Only the low ten bits of the ID word are compared. An unlisted code gets the general Mach32 ID,
// for which AtiMemory has no case, so the memory estimate then stands.
int Mach32Id(int chip_id) {
  switch (chip_id & 0x3FF) {
    case 0x000: return kAtiMach32_3;
    case 0x017: return kAtiMach32Ax;
    case 0x177: return kAtiMach32Lx;
    case 0x2F7: return kAtiMach32_6;
    default: return kAtiMach32;
  }
}

// Overrides the family only for '1' and 'a'; the other revisions keep the one ProbeAti set
// beforehand. For 'a' the revision character in ChipSubversion is also replaced by the chip's ID
// word.
int ChipIdOfRevision(uint8_t revision) {
  ChipIdentity& chip = chip_identity;
  switch (revision) {
    case '1': chip.ChipFamily = kFamilyAti18800; return kAti18800;
    case '2': return kAti18800_1;
    case '3': return kAti28800_2;
    case '4': return kAti28800_4;
    case '5': return kAti28800_5;
    case '6': return 407;
    case 'a':
      chip.ChipFamily = kFamilyMach32;
      chip.ChipSubversion = InWord(kMach32ChipId);
      return Mach32Id(chip.ChipSubversion);
    default: return kAtiUnknown;
  }
}

// Needs ChipId and ExtPort already set. A chip or strap code without a case keeps the existing
// estimate.
void AtiMemory() {
  ChipIdentity& chip = chip_identity;
  const int port = chip.ExtPort;
  switch (chip.ChipId) {
    case kAti18800:
    case kAti18800_1:
      if (readIndexed(port, kAtiBBStraps) & 0x20) chip.VideoMemoryKb = 512;
      break;
    case kAti28800_2:
      if (readIndexed(port, kAtiB0Control) & 0x10) chip.VideoMemoryKb = 512;
      break;
    case kAti28800_4:
    case kAti28800_5:
      // Bit 3 decides for 1024 KB whatever bit 4 holds; bit 4 alone means 512 KB.
      switch (readIndexed(port, kAtiB0Control) & 0x18) {
        case 0x10: chip.VideoMemoryKb = 512; break;
        case 0x08:
        case 0x18: chip.VideoMemoryKb = 1024; break;
        default: break;
      }
      break;
    case kAtiMach32_3:
    case kAtiMach32_6:
    case kAtiMach32Ax:
    // Bits 2-3 are a shift count: a register value of 08h gives 2, so 512 << 2 = 2048 KB.
    case kAtiMach32Lx: chip.VideoMemoryKb = 512 << ((InByte(kMach32MiscOptions) >> 2) & 3); break;
    default: break;
  }
}

}  // namespace

int ProbeAtiMach64() {
  const uint32_t saved = InDword(kMach64Scratch0);
  // The two patterns are complements, so each of the 32 bits must hold both a 0 and a 1. A stuck
  // or floating bus fails at least one of them.
  const bool holds = ScratchHolds(0x55555555) && ScratchHolds(0xAAAAAAAA);
  if (!holds) {
    OutDword(kMach64Scratch0, saved);
    return 0;
  }
  ChipIdentity& chip = chip_identity;
  chip.ChipId = kAtiMach64;
  chip.ChipFamily = kFamilyMach32;
  // The mask keeps the index inside the eight entries; code 3, for example, gives 4096 KB.
  chip.VideoMemoryKb = kMach64MemoryKb[InDword(kMach64MemoryControl) & 7];
  // A word written to the index port carries the index in its low byte and the data in its high
  // byte.
  OutWord(kGraphicsPort, kGr50PortLow);
  OutWord(kGraphicsPort, kGr51PortHigh);
  chip.ExtPort = kMach64ExtendedPort;
  chip.chipSetup = AtiSetup;
  chip.ChipFlags |= kChipProbeBits0F;
  OutDword(kMach64Scratch0, saved);
  return 1;
}

int ProbeAti() {
  // Both texts must match before anything is stored, so a refusal leaves chip_identity as it was.
  if (!VideoRomTextIs(kRomSignature, "761295520") || !VideoRomTextIs(kRomFamily, "31")) return 0;
  ChipIdentity& chip = chip_identity;
  // The port comes from the board's own ROM and must be stored before AtiMemory, which reads the
  // straps through it.
  chip.ExtPort = VideoRomWord(kRomExtendedPort);
  chip.ChipFamily = kFamilyAti28800;
  const uint8_t revision = VideoRomByte(kRomRevision);
  chip.ChipSubversion = revision;
  chip.ChipId = ChipIdOfRevision(revision);
  AtiMemory();
  chip.chipSetup = AtiSetup;
  chip.ChipFlags |= kChipProbeBits0F;
  return 1;
}

}  // namespace svga
