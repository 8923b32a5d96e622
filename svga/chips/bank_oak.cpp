// Bank switching of the Oak chips.
//
// OTI-037C to 077: OAK 11 holds the read bank in bits 0-3 and the write bank in bits 4-7,
// in 64 KB units, while OAK 0C bits 0-3 are clear; display start bits 16 and 17 (in the
// packed mode's eight-byte units) are OAK 14 bit 3 and OAK 16 bit 3. OTI-083/087: OAK 23
// reads, OAK 24 writes, OAK 25 sets both (5 bits); OAK 17 holds start bits 16-23.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

constexpr int kOakIndexPort = 0x3DE;
constexpr uint8_t kOak0CCompatibility = 0x0C;
constexpr uint8_t kOak11Segments = 0x11;
constexpr uint8_t kOak14Overflow = 0x14;
constexpr uint8_t kOak16Overflow2 = 0x16;
constexpr uint8_t kOak17StartHigh = 0x17;

constexpr BankRegister kReadBank87{RegisterFile::oak, 0x23, 0x1F};
constexpr BankRegister kWriteBank87{RegisterFile::oak, 0x24, 0x1F};
constexpr BankRegister kBothBanks87{RegisterFile::oak, 0x25, 0x1F};

constexpr BankArrangement kOak87Banks{SelectBanks<kWriteBank87>,
                                      SelectBanks<kReadBank87>,
                                      SelectBanks<kBothBanks87>,
                                      kChipDualBanks | kChipSeparateReadWrite,
                                      kBank64K,
                                      kWindowA0000};

// OAK 11 from the shadow: `mask` picks the nibble the bank goes to.
void SetSegmentNibbles(uint8_t mask, int32_t bank) {
  ChipShadows& shadows = chip_shadows;
  shadows.BankShadow = WithField(shadows.BankShadow, mask, uint32_t(bank & 0x0F) * 0x11);
  WriteRegister(RegisterFile::oak, kOak11Segments, shadows.BankShadow);
}

void WriteBankOak(int32_t bank) { SetSegmentNibbles(0xF0, bank); }
void ReadBankOak(int32_t bank) { SetSegmentNibbles(0x0F, bank); }
void BothBanksOak(int32_t bank) { SetSegmentNibbles(0xFF, bank); }

constexpr BankArrangement kOakBanks{WriteBankOak, ReadBankOak,
                                    BothBanksOak, kChipDualBanks | kChipSeparateReadWrite,
                                    kBank64K,     kWindowA0000};

// OAK 16 bit 3 := offset bit 20, OAK 14 bit 3 := offset bit 19.
void DisplayStartOak(uint32_t offset) {
  const ChipShadows& shadows = chip_shadows;
  WriteRegister(RegisterFile::oak, kOak16Overflow2,
                WithField(shadows.StartShadow2, 0x08, BitTo(offset, 20, 3)));
  WriteRegister(RegisterFile::oak, kOak14Overflow,
                WithField(shadows.StartShadow, 0x08, BitTo(offset, 19, 3)));
  crtcStart19(offset);
}

// OAK 17 := offset bits 19-26.
void DisplayStartOak87(uint32_t offset) {
  WriteRegister(RegisterFile::oak, kOak17StartHigh, offset >> 19);
  InterruptsHeld off;
  crtcStart19(offset);
}

}  // namespace

void Oak87Setup() {
  InstallBankArrangement(kOak87Banks, kBank64K);
  chip_driver.displayStartBits = 22;
  chip_driver.displayStartRoutine = DisplayStartOak87;
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

void OakSetup() {
  clearIndexedBits(kOakIndexPort, kOak0CCompatibility, 0x0F);
  chip_shadows.BankShadow = readIndexed(kOakIndexPort, kOak11Segments);
  InstallBankArrangement(kOakBanks, kBank64K);
  chip_shadows.StartShadow = readIndexed(kOakIndexPort, kOak14Overflow);
  chip_shadows.StartShadow2 = readIndexed(kOakIndexPort, kOak16Overflow2);
  chip_driver.displayStartBits = 21;
  chip_driver.displayStartRoutine = DisplayStartOak;
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
