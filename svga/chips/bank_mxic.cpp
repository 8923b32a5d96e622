// Bank switching of the MXIC MX86000 and MX86010.
//
// SR A7 = 87h opens the extension registers. SR C5 holds the write bank in bits 0-3 and the
// read bank in bits 4-7, in 64 KB units, in effect while SR65 bit 6 is set; SR C3 bit 2
// separates them. Display start bits 16-17 (CRTC units) are in SR F1 bits 0-1.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

constexpr uint8_t kSr65Mapping = 0x65;
constexpr uint8_t kSrA7Key = 0xA7;
constexpr uint8_t kSrC3Banking = 0xC3;
constexpr uint8_t kSrC5Banks = 0xC5;
constexpr uint8_t kSrF0Timing = 0xF0;
constexpr uint8_t kSrF1StartHigh = 0xF1;
constexpr uint8_t kUnlockKey = 0x87;

// SR C5 from the shadow: `mask` picks the nibble the bank goes to.
void SetBankNibbles(uint8_t mask, int32_t bank) {
  ChipShadows& shadows = chip_shadows;
  shadows.BankShadow = WithField(shadows.BankShadow, mask, uint32_t(bank & 0x0F) * 0x11);
  WriteRegister(RegisterFile::sequencer, kSrC5Banks, shadows.BankShadow);
}

void WriteBankMxic(int32_t bank) { SetBankNibbles(0x0F, bank); }
void ReadBankMxic(int32_t bank) { SetBankNibbles(0xF0, bank); }
void BothBanksMxic(int32_t bank) { SetBankNibbles(0xFF, bank); }

constexpr BankArrangement kSeparate{WriteBankMxic, ReadBankMxic,
                                    BothBanksMxic, kChipDualBanks | kChipSeparateReadWrite,
                                    kBank64K,      kWindowA0000};

// SR F1 bits 0-1 := offset bits 18-19, all with interrupts off.
void DisplayStartMxic(uint32_t offset) {
  InterruptsHeld off;
  const uint8_t old = ReadRegister(RegisterFile::sequencer, kSrF1StartHigh);
  WriteRegister(RegisterFile::sequencer, kSrF1StartHigh, WithField(old, 0x03, offset >> 18));
  crtcStart18(offset);
}

}  // namespace

void MxicSetup() {
  // The key first: the other registers ignore writes while the chip is locked.
  writeIndexed(kSequencerPort, kSrA7Key, kUnlockKey);
  setIndexedBits(kSequencerPort, kSr65Mapping, 0x40);
  setIndexedBits(kSequencerPort, kSrC3Banking, 0x04);
  setIndexedBits(kSequencerPort, kSrF0Timing, 0x08);
  InstallBankArrangement(kSeparate, kBank64K);
  chip_driver.displayStartBits = 20;
  chip_driver.displayStartRoutine = DisplayStartMxic;
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
