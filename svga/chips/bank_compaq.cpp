// Bank switching of the Compaq AVGA, AV Port and QVision.
//
// GR0F = 05h opens the extension registers. GR45 and GR46 hold banks in 4 KB units (16 KB
// on the QVision 1280 while GR42 bit 7 is set); GR40 bit 0 gives A0000h-A7FFFh to GR45
// and A8000h-AFFFFh to GR46, otherwise GR45 maps the whole window. GR42 holds display
// start bits 16-17 in bits 2-3 and line offset bit 8 in bit 0. Every register here is a
// graphics controller register at 3CEh.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

constexpr uint8_t kGr0FKey = 0x0F;
constexpr uint8_t kExtensionsKey = 0x05;
constexpr uint8_t kGr40Control = 0x40;
constexpr uint8_t kSplitWindow = 0x01;  // GR40 bit 0
constexpr uint8_t kGr42Display = 0x42;
constexpr uint8_t kGranularity16kBit = 0x80;  // GR42 bit 7
constexpr uint8_t kStartBits = 0x0C;          // GR42 bits 2-3
constexpr uint8_t kOffsetBit8 = 0x01;         // GR42 bit 0

constexpr int32_t kCompaqQv1280 = 285;
constexpr int32_t kGranulesPer32KFine = 8;
constexpr int32_t kGranulesPer32KCoarse = 2;

constexpr BankRegister kBank0{RegisterFile::graphics, 0x45};
constexpr BankRegister kBank1{RegisterFile::graphics, 0x46};

// The key first: the BIOS or another program may have closed the extensions meanwhile.
void BothBanksCompaq(int32_t bank) {
  WriteRegister(RegisterFile::graphics, kGr0FKey, kExtensionsKey);
  SelectBanks<kBank0, kBank1>(bank);
}

// One bank for everything that still holds if GR40 has been split behind the library's
// back: GR46 then takes the bank 32 KB further on, the half of the window it shows.
void SimplestBankCompaq(int32_t bank) {
  WriteRegister(RegisterFile::graphics, kGr0FKey, kExtensionsKey);
  SelectBanks<kBank0>(bank);
  if (ReadRegister(RegisterFile::graphics, kGr40Control) & kSplitWindow) {
    bank += chip_shadows.HalfWindowGranules;
  }
  SelectBanks<kBank1>(bank);
}

constexpr BankArrangement kSplit{
    SelectBanks<kBank0>, SelectBanks<kBank1>, BothBanksCompaq, kChipDualBanks, kBank32K,
    kWindowA8000};
constexpr BankArrangement kWhole = SingleBank(BothBanksCompaq);
constexpr BankArrangement kSimplest = SingleBank(SimplestBankCompaq);

void ModifyGr42(uint8_t mask, uint32_t bits) {
  const uint8_t old = ReadRegister(RegisterFile::graphics, kGr42Display);
  WriteRegister(RegisterFile::graphics, kGr42Display, WithField(old, mask, bits));
}

// GR42 bits 2-3 := offset bits 18-19, all with interrupts off.
void DisplayStartCompaq(uint32_t offset) {
  InterruptsHeld off;
  WriteRegister(RegisterFile::graphics, kGr0FKey, kExtensionsKey);
  ModifyGr42(kStartBits, ((offset >> 18) & 3) << 2);
  crtcStart18(offset);
}

// The offset register counts width / 4 here ("K4"); its ninth bit is GR42 bit 0.
void ScanlineCompaq(uint32_t width) {
  {
    InterruptsHeld off;
    ModifyGr42(kOffsetBit8, (width / 4) >> 8);
  }
  crtcOffsetK4(width);
}

}  // namespace

void CompaqSetup() {
  writeIndexed(kGraphicsPort, kGr0FKey, kExtensionsKey);
  int32_t granularity = kGranularity4K;
  chip_shadows.HalfWindowGranules = kGranulesPer32KFine;
  if (chip_identity.ChipId == kCompaqQv1280 &&
      (readIndexed(kGraphicsPort, kGr42Display) & kGranularity16kBit)) {
    granularity = kGranularity16K;
    chip_shadows.HalfWindowGranules = kGranulesPer32KCoarse;
  }

  const BankingRequest request = RequestedBanking();
  if (request == BankingRequest::standard) {
    setIndexedBits(kGraphicsPort, kGr40Control, kSplitWindow);
    InstallBankArrangement(kSplit, granularity);
  } else {
    clearIndexedBits(kGraphicsPort, kGr40Control, kSplitWindow);
    InstallBankArrangement(request == BankingRequest::simplest ? kSimplest : kWhole, granularity);
  }

  chip_driver.displayStartBits = 20;
  chip_driver.displayStartRoutine = DisplayStartCompaq;
  chip_driver.scanlineRoutine = ScanlineCompaq;
}

}  // namespace svga
