// Bank switching of the Video Seven chips.
//
// SR06 = EAh enables the extensions. The 208B and later bank through SR E8 (write, or
// both while SR E0 bit 7 is clear) and SR E9 (read) in 4 KB units, so a 64 KB bank is
// the bank number times 16. Older chips combine SR F9 bit 0, Misc Output bit 5 and SR F6
// bits 0-1 (write) and 2-3 (read) into 64 KB banks. Display start bits 16-17 are in SR F6
// bits 4-5.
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

constexpr uint8_t kSr06ExtensionsControl = 0x06;
constexpr uint8_t kEnableKey = 0xEA;
constexpr uint8_t kSrE0Banking = 0xE0;
constexpr uint8_t kSrE8WriteBank = 0xE8;
constexpr uint8_t kSrE9ReadBank = 0xE9;
constexpr uint8_t kSrF6BankStart = 0xF6;
constexpr uint8_t kSrF9BankBit0 = 0xF9;
constexpr uint8_t kSeparateBanks = 0x80;  // SR E0 bit 7
constexpr uint16_t kMiscOutputWritePort = 0x3C2;
constexpr int32_t kVideo7_208B = 344;

void WriteBankVideo7(int32_t bank) {
  WriteRegister(RegisterFile::sequencer, kSrE8WriteBank, uint32_t(bank) << 4);
}
void ReadBankVideo7(int32_t bank) {
  WriteRegister(RegisterFile::sequencer, kSrE9ReadBank, uint32_t(bank) << 4);
}
void BothBanksVideo7(int32_t bank) {
  WriteBankVideo7(bank);
  ReadBankVideo7(bank);
}

// The older chips' one bank: bit 0 in SR F9, bit 1 in the page select of Misc Output,
// bits 2-3 in both fields of SR F6 (whose start bits come from StartShadow).
void BankVideo7Old(int32_t bank) {
  ChipShadows& shadows = chip_shadows;
  const uint32_t bits = static_cast<uint32_t>(bank);
  shadows.BankShadow = WithField(shadows.BankShadow, 0x01, bits);
  WriteRegister(RegisterFile::sequencer, kSrF9BankBit0, shadows.BankShadow);
  shadows.BankShadow2 = WithField(shadows.BankShadow2, 0x20, BitTo(bits, 1, 5));
  OutByte(kMiscOutputWritePort, shadows.BankShadow2);
  shadows.StartShadow = WithField(shadows.StartShadow, 0x0F, ((bits >> 2) & 3) * 5);
  WriteRegister(RegisterFile::sequencer, kSrF6BankStart, shadows.StartShadow);
}

constexpr BankArrangement kSeparate{WriteBankVideo7, ReadBankVideo7,
                                    BothBanksVideo7, kChipDualBanks | kChipSeparateReadWrite,
                                    kBank64K,        kWindowA0000};

void DisplayStartVideo7(uint32_t offset) {
  ChipShadows& shadows = chip_shadows;
  shadows.StartShadow = WithField(shadows.StartShadow, 0x30, (offset >> 18) << 4);
  WriteRegister(RegisterFile::sequencer, kSrF6BankStart, shadows.StartShadow);
  InterruptsHeld off;
  crtcStart18(offset);
}

}  // namespace

void Video7Setup() {
  writeIndexed(kSequencerPort, kSr06ExtensionsControl, kEnableKey);
  ChipShadows& shadows = chip_shadows;
  if (chip_identity.ChipId < kVideo7_208B) {
    shadows.BankShadow = readIndexed(kSequencerPort, kSrF9BankBit0);
    shadows.BankShadow2 = InByte(kMiscOutputReadPort);
    InstallBankArrangement(SingleBank(BankVideo7Old), kBank64K);
  } else if (RequestedBanking() == BankingRequest::simplest) {
    clearIndexedBits(kSequencerPort, kSrE0Banking, kSeparateBanks);
    InstallBankArrangement(SingleBank(WriteBankVideo7), kBank64K);
  } else {
    setIndexedBits(kSequencerPort, kSrE0Banking, kSeparateBanks);
    InstallBankArrangement(kSeparate, kBank64K);
  }
  shadows.StartShadow = readIndexed(kSequencerPort, kSrF6BankStart);
  chip_driver.displayStartBits = 20;
  chip_driver.displayStartRoutine = DisplayStartVideo7;
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
