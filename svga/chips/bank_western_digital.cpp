// Bank switching of the Western Digital (Paradise) chips.
//
// PR0A (GR09) and PR0B (GR0A) hold banks in 4 KB units. With PR31 (SR11) bit 7 set PR0A is
// the read bank and PR0B the write bank, both over the whole 64 KB window; the 90C33 and
// later add a ninth bank bit in PR34 (SR14): bit 6 for PR0A, bit 7 for PR0B. Display
// start bits 16-17 are in PR3 (GR0D) bits 3-4, bit 18 in CR3E bit 6 (90C33 and later).
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

constexpr uint8_t kGr09Pr0A = 0x09;
constexpr uint8_t kGr0APr0B = 0x0A;
constexpr uint8_t kGr0BPr1 = 0x0B;
constexpr uint8_t kGr0DPr3 = 0x0D;
constexpr uint8_t kGr0FPr5 = 0x0F;
constexpr uint8_t kCr29Pr10 = 0x29;
constexpr uint8_t kCr2FPr17 = 0x2F;
constexpr uint8_t kCr3EExtension = 0x3E;
constexpr uint8_t kSr06Pr20 = 0x06;
constexpr uint8_t kSr11Pr31 = 0x11;
constexpr uint8_t kSr14Pr34 = 0x14;

constexpr uint8_t kPr5Key = 0x05;
constexpr uint8_t kPr10Key = 0x85;
constexpr uint8_t kPr20Key = 0x48;
constexpr uint8_t kSplitWindow = 0x08;    // PR1 bit 3
constexpr uint8_t kSeparateBanks = 0x80;  // PR31 bit 7
constexpr uint8_t kPr17Cleared = 0x62;
constexpr uint8_t kWriteBankBit8 = 0x80;  // PR34 bit 7 (PR0B)
constexpr uint8_t kReadBankBit8 = 0x40;   // PR34 bit 6 (PR0A)

constexpr int32_t kWd90c11 = 134;
constexpr int32_t kWd90c31 = 142;
constexpr int32_t kWd90c33 = 143;

constexpr BankRegister kReadBank{RegisterFile::graphics, kGr09Pr0A};
constexpr BankRegister kWriteBank{RegisterFile::graphics, kGr0APr0B};

// PR34 bits 6/7 from the shadow, written only when bit 8 of the bank changes them.
void SetBankBit8(uint8_t bits, int32_t bank) {
  ChipShadows& shadows = chip_shadows;
  const uint8_t value = WithField(shadows.BankShadow, bits, (bank & 0x100) ? 0xFF : 0x00);
  if (value == shadows.BankShadow) return;
  WriteRegister(RegisterFile::sequencer, kSr14Pr34, value);
  shadows.BankShadow = value;
}

void WriteBank90c33(int32_t bank) {
  SelectBanks<kWriteBank>(bank);
  SetBankBit8(kWriteBankBit8, bank);
}

void ReadBank90c33(int32_t bank) {
  SelectBanks<kReadBank>(bank);
  SetBankBit8(kReadBankBit8, bank);
}

void BothBanks90c33(int32_t bank) {
  SelectBanks<kReadBank, kWriteBank>(bank);
  SetBankBit8(kWriteBankBit8 | kReadBankBit8, bank);
}

constexpr BankArrangement kSeparate{SelectBanks<kWriteBank>,
                                    SelectBanks<kReadBank>,
                                    SelectBanks<kReadBank, kWriteBank>,
                                    kChipDualBanks | kChipSeparateReadWrite,
                                    kBank64K,
                                    kWindowA0000};
constexpr BankArrangement kSeparate90c33{WriteBank90c33, ReadBank90c33,
                                         BothBanks90c33, kChipDualBanks | kChipSeparateReadWrite,
                                         kBank64K,       kWindowA0000};
// With PR31 bit 7 and PR1 bit 3 clear PR0A maps the whole window.
constexpr BankArrangement kSingle = SingleBank(SelectBanks<kReadBank>);
constexpr BankArrangement kSingle90c33 = SingleBank(ReadBank90c33);

// PR3 bits 3-4 := offset bits 18-19.
uint8_t StartPr3(uint32_t offset) {
  return WithField(chip_shadows.StartShadow, 0x18, ((offset >> 18) & 3) << 3);
}

void DisplayStartWd(uint32_t offset) {
  WriteRegister(RegisterFile::graphics, kGr0DPr3, StartPr3(offset));
  InterruptsHeld off;
  crtcStart18(offset);
}

// CR3E bit 6 := offset bit 20, then as above.
void DisplayStartWd33(uint32_t offset) {
  WriteRegister(RegisterFile::crtc, kCr3EExtension,
                WithField(chip_shadows.StartShadow2, 0x40, BitTo(offset, 20, 6)));
  WriteRegister(RegisterFile::graphics, kGr0DPr3, StartPr3(offset));
  InterruptsHeld off;
  crtcStart18(offset);
}

}  // namespace

void WesternDigitalSetup() {
  ChipIdentity& chip = chip_identity;
  const bool bank_bit_8 = chip.ChipId >= kWd90c33;
  writeIndexed(kGraphicsPort, kGr0FPr5, kPr5Key);
  writeIndexed(chip.CrtcPort, kCr29Pr10, kPr10Key);
  if (chip.ChipId < kWd90c33) {
    setIndexedBits(kSequencerPort, kSr06Pr20, kPr20Key);
  } else {
    writeIndexed(kSequencerPort, kSr06Pr20, kPr20Key);
  }

  clearIndexedBits(kGraphicsPort, kGr0BPr1, kSplitWindow);
  BankArrangement arrangement = bank_bit_8 ? kSeparate90c33 : kSeparate;
  // Chips before the 90C11 have no PR31.
  if (RequestedBanking() == BankingRequest::simplest || chip.ChipId < kWd90c11) {
    clearIndexedBits(kSequencerPort, kSr11Pr31, kSeparateBanks);
    arrangement = bank_bit_8 ? kSingle90c33 : kSingle;
  } else {
    setIndexedBits(kSequencerPort, kSr11Pr31, kSeparateBanks);
  }
  // Every 90C33 bank routine forms PR34 from the shadow, the single one included.
  if (bank_bit_8) chip_shadows.BankShadow = readIndexed(kSequencerPort, kSr14Pr34);
  InstallBankArrangement(arrangement, kGranularity4K);

  clearIndexedBits(chip.CrtcPort, kCr2FPr17, kPr17Cleared);
  chip_shadows.StartShadow = readIndexed(kGraphicsPort, kGr0DPr3);
  if (chip.ChipId <= kWd90c31) {
    chip_driver.displayStartBits = 20;
    chip_driver.displayStartRoutine = DisplayStartWd;
  } else {
    chip_shadows.StartShadow2 = readIndexed(kColourCrtcPort, kCr3EExtension);
    chip_driver.displayStartBits = 21;
    chip_driver.displayStartRoutine = DisplayStartWd33;
  }
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
