// Bank switching of Genoa's GVGA chip.
//
// SR06 holds the read bank in bits 0-2 and the write bank in bits 3-5, 64 KB each, with
// bit 6 set to keep the banks in effect; SR10 bit 2 lets the read bank map the reads. The
// start address counts 8-byte units in the packed modes and has no extension bits.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

constexpr uint8_t kCr11VerticalRetraceEnd = 0x11;
constexpr uint8_t kProtect = 0x80;  // CR11 bit 7
constexpr uint8_t kSr06Bank = 0x06;
constexpr uint8_t kSr10Memory = 0x10;
constexpr uint8_t kSeparateRead = 0x04;  // SR10 bit 2
constexpr uint8_t kBanksOn = 0x40;

void SetBanks(uint32_t value) {
  chip_shadows.BankShadow = static_cast<uint8_t>(kBanksOn | value);
  WriteRegister(RegisterFile::sequencer, kSr06Bank, chip_shadows.BankShadow);
}

void WriteBankGenoa(int32_t bank) {
  SetBanks((uint32_t(bank) & 7) << 3 | (chip_shadows.BankShadow & 0x07));
}
void ReadBankGenoa(int32_t bank) {
  SetBanks((chip_shadows.BankShadow & 0x38) | (uint32_t(bank) & 7));
}
void BothBanksGenoa(int32_t bank) { SetBanks((uint32_t(bank) & 7) * 9); }

constexpr BankArrangement kSeparate{WriteBankGenoa, ReadBankGenoa,
                                    BothBanksGenoa, kChipDualBanks | kChipSeparateReadWrite,
                                    kBank64K,       kWindowA0000};

void DisplayStartGenoa(uint32_t offset) {
  InterruptsHeld off;
  crtcStart19(offset);
}

}  // namespace

void GenoaSetup() {
  clearIndexedBits(chip_identity.CrtcPort, kCr11VerticalRetraceEnd, kProtect);
  chip_shadows.BankShadow = readIndexed(kSequencerPort, kSr06Bank);
  if (RequestedBanking() == BankingRequest::simplest) {
    InstallBankArrangement(SingleBank(BothBanksGenoa), kBank64K);
  } else {
    setIndexedBits(kSequencerPort, kSr10Memory, kSeparateRead);
    InstallBankArrangement(kSeparate, kBank64K);
  }
  chip_driver.displayStartBits = 19;
  chip_driver.displayStartRoutine = DisplayStartGenoa;
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
