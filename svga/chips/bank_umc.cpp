// Bank switching of the UMC 85C408.
//
// ACh at 3BFh opens the extensions; SR08 bit 7 turns the bank register SR06 on: bits 4-7
// the write bank, bits 0-3 the read bank, 64 KB each over the whole window. CR2F bit 1
// set keeps the start address to the VGA's 16 bits; CR33 bit 1 is start bit 16, counted
// in eight bytes in the chip's 256-colour mode.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

constexpr uint16_t kKeyPort = 0x3BF;
constexpr uint8_t kUmcKey = 0xAC;
constexpr uint8_t kSr06Bank = 0x06;
constexpr uint8_t kSr08Control = 0x08;
constexpr uint8_t kBanksOn = 0x80;  // SR08 bit 7
constexpr uint8_t kCr2FControl = 0x2F;
constexpr uint8_t kStartLimited = 0x02;  // CR2F bit 1
constexpr uint8_t kCr33Start = 0x33;

void WriteBankUmc(int32_t bank) {
  ChipShadows& shadows = chip_shadows;
  shadows.BankShadow = WithField(shadows.BankShadow, 0xF0, uint32_t(bank) << 4);
  WriteRegister(RegisterFile::sequencer, kSr06Bank, shadows.BankShadow);
}

void ReadBankUmc(int32_t bank) {
  ChipShadows& shadows = chip_shadows;
  shadows.BankShadow = WithField(shadows.BankShadow, 0x0F, uint32_t(bank));
  WriteRegister(RegisterFile::sequencer, kSr06Bank, shadows.BankShadow);
}

void BothBanksUmc(int32_t bank) {
  chip_shadows.BankShadow = static_cast<uint8_t>((bank & 0x0F) * 0x11);
  WriteRegister(RegisterFile::sequencer, kSr06Bank, chip_shadows.BankShadow);
}

constexpr BankArrangement kSeparate{WriteBankUmc, ReadBankUmc,
                                    BothBanksUmc, kChipDualBanks | kChipSeparateReadWrite,
                                    kBank64K,     kWindowA0000};

// CR33 bit 1 := offset bit 19.
void DisplayStartUmc(uint32_t offset) {
  WriteRegister(RegisterFile::crtc, kCr33Start,
                WithField(chip_shadows.StartShadow, 0x02, BitTo(offset, 19, 1)));
  InterruptsHeld off;
  crtcStart19(offset);
}

}  // namespace

void UmcSetup() {
  OutByte(kKeyPort, kUmcKey);
  setIndexedBits(kSequencerPort, kSr08Control, kBanksOn);
  clearIndexedBits(chip_identity.CrtcPort, kCr2FControl, kStartLimited);
  chip_shadows.BankShadow = readIndexed(kSequencerPort, kSr06Bank);
  InstallBankArrangement(kSeparate, kBank64K);
  chip_shadows.StartShadow = readIndexed(kColourCrtcPort, kCr33Start);
  chip_driver.displayStartBits = 20;
  chip_driver.displayStartRoutine = DisplayStartUmc;
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
