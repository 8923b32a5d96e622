// Bank switching of the Ahead V5000A and V5000B.
//
// GR0F bit 5 opens the extensions. The A has one 64 KB bank: GR0D bits 0-2 count 128 KB
// and Misc Output bit 5 adds the 64 KB half. The B has a write bank in GR0D bits 4-7 and
// a read bank in bits 0-3, each over the whole window. GR1C bits 0-1 extend the display
// start, which counts 8 bytes while GR0C bit 5 is set and 4 bytes otherwise.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr uint8_t kGr0CControl = 0x0C;
constexpr uint8_t kGr0DBanks = 0x0D;
constexpr uint8_t kGr0FKey = 0x0F;
constexpr uint8_t kGr1CStartHigh = 0x1C;
constexpr uint8_t kExtensionsOpen = 0x20;
constexpr uint8_t kEightByteStart = 0x20;  // GR0C bit 5
constexpr uint8_t kMiscPageBit = 0x20;     // Misc Output bit 5
constexpr uint16_t kMiscWritePort = 0x3C2;

constexpr int32_t kAheadA = 260;

void BankAheadA(int32_t bank) {
  ChipShadows& shadows = chip_shadows;
  shadows.BankShadow = WithField(shadows.BankShadow, 0x07, uint32_t(bank) >> 1);
  WriteRegister(RegisterFile::graphics, kGr0DBanks, shadows.BankShadow);
  shadows.BankShadow2 = WithField(shadows.BankShadow2, kMiscPageBit, BitTo(bank, 0, 5));
  OutByte(kMiscWritePort, shadows.BankShadow2);
}

void SetBankNibbles(uint8_t mask, int32_t bank) {
  ChipShadows& shadows = chip_shadows;
  const uint32_t nibble = uint32_t(bank) & 0x0F;
  shadows.BankShadow = WithField(shadows.BankShadow, mask, nibble << 4 | nibble);
  WriteRegister(RegisterFile::graphics, kGr0DBanks, shadows.BankShadow);
}

void WriteBankAheadB(int32_t bank) { SetBankNibbles(0xF0, bank); }
void ReadBankAheadB(int32_t bank) { SetBankNibbles(0x0F, bank); }
void BothBanksAheadB(int32_t bank) { SetBankNibbles(0xFF, bank); }

constexpr BankArrangement kAheadASingle = SingleBank(BankAheadA);
constexpr BankArrangement kAheadBSeparate{WriteBankAheadB, ReadBankAheadB,
                                          BothBanksAheadB, kChipDualBanks | kChipSeparateReadWrite,
                                          kBank64K,        kWindowA0000};

void DisplayStartAhead(uint32_t offset) {
  InterruptsHeld off;
  const bool eight_byte_units =
      ReadRegister(RegisterFile::graphics, kGr0CControl) & kEightByteStart;
  const uint8_t old = ReadRegister(RegisterFile::graphics, kGr1CStartHigh);
  WriteRegister(RegisterFile::graphics, kGr1CStartHigh,
                WithField(old, 0x03, offset >> (eight_byte_units ? 19 : 18)));
  if (eight_byte_units) {
    crtcStart19(offset);
  } else {
    crtcStart18(offset);
  }
}

}  // namespace

// The methods make no difference: each chip has one arrangement.
void AheadSetup() {
  setIndexedBits(kGraphicsPort, kGr0FKey, kExtensionsOpen);
  chip_shadows.BankShadow = readIndexed(kGraphicsPort, kGr0DBanks);
  chip_shadows.BankShadow2 = InByte(kMiscOutputReadPort);
  InstallBankArrangement(chip_identity.ChipId == kAheadA ? kAheadASingle : kAheadBSeparate,
                         kBank64K);
  chip_driver.displayStartBits = 20;
  chip_driver.displayStartRoutine = DisplayStartAhead;
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
