// Bank switching of the S3 chips.
//
// CR38 = 48h opens CR31-CR3C, CR39 = A5h the system registers CR40 and up. CR35 bits 0-3
// select a 64 KB bank for the whole window while CR31 bit 0 is set (the BIOS sets it in its
// extended modes); the 801 and later take bank bits 4-5 in CR51 bits 2-3. Display start
// bits 16-17 (CRTC units) are in CR31 bits 4-5, bit 18 in CR51 bit 0.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

constexpr uint8_t kCr31MemoryConfiguration = 0x31;
constexpr uint8_t kCr35Bank = 0x35;
constexpr uint8_t kCr38Lock1 = 0x38;
constexpr uint8_t kCr39Lock2 = 0x39;
constexpr uint8_t kCr51SystemControl2 = 0x51;
constexpr uint8_t kS3Key = 0x48;
constexpr uint8_t kSystemKey = 0xA5;
constexpr uint8_t kEnhancedMapping = 0x01;  // CR31 bit 0
constexpr uint8_t kCr51Cleared = 0x0D;      // start bit 18, bank bits 4-5

constexpr int32_t kS3_924 = 222;
constexpr int32_t kOneMegabyteKb = 1024;

constexpr BankRegister kBank{RegisterFile::crtc, kCr35Bank};

// CR35, then bank bits 4-5 into CR51 bits 2-3 when they change.
void BankS3New(int32_t bank) {
  SelectBanks<kBank>(bank);
  ChipShadows& shadows = chip_shadows;
  const uint8_t control = WithField(shadows.StartShadow2, 0x0C, uint32_t(bank) >> 2);
  if (control == shadows.StartShadow2) return;
  WriteRegister(RegisterFile::crtc, kCr51SystemControl2, control);
  shadows.StartShadow2 = control;
}

constexpr BankArrangement kOldBanks = SingleBank(SelectBanks<kBank>);
constexpr BankArrangement kNewBanks = SingleBank(BankS3New);

// CR31 bits 4-5 := offset bits 18-19.
void WriteStartBits16(uint32_t offset) {
  WriteRegister(RegisterFile::crtc, kCr31MemoryConfiguration,
                WithField(chip_shadows.StartShadow, 0x30, ((offset >> 18) & 3) << 4));
}

void DisplayStartS3(uint32_t offset) {
  WriteStartBits16(offset);
  InterruptsHeld off;
  crtcStart18(offset);
}

// And CR51 bit 0 := offset bit 20.
void DisplayStartS3New(uint32_t offset) {
  WriteStartBits16(offset);
  ChipShadows& shadows = chip_shadows;
  shadows.StartShadow2 = WithField(shadows.StartShadow2, 0x01, BitTo(offset, 20, 0));
  WriteRegister(RegisterFile::crtc, kCr51SystemControl2, shadows.StartShadow2);
  InterruptsHeld off;
  crtcStart18(offset);
}

}  // namespace

void S3Setup() {
  const ChipIdentity& chip = chip_identity;
  writeIndexed(chip.CrtcPort, kCr38Lock1, kS3Key);
  writeIndexed(chip.CrtcPort, kCr39Lock2, kSystemKey);
  const bool later_chip = chip.ChipId > kS3_924;
  // More than 1 MB needs bank bits 4-5, which only reach the chip through CR31 bit 0.
  if (later_chip && chip.VideoMemoryKb > kOneMegabyteKb) {
    setIndexedBits(kColourCrtcPort, kCr31MemoryConfiguration, kEnhancedMapping);
    InstallBankArrangement(kNewBanks, kBank64K);
  } else {
    InstallBankArrangement(kOldBanks, kBank64K);
  }
  chip_shadows.StartShadow = readIndexed(kColourCrtcPort, kCr31MemoryConfiguration);
  if (later_chip) {
    clearIndexedBits(kColourCrtcPort, kCr51SystemControl2, kCr51Cleared);
    chip_shadows.StartShadow2 = readIndexed(kColourCrtcPort, kCr51SystemControl2);
    chip_driver.displayStartBits = 21;
    chip_driver.displayStartRoutine = DisplayStartS3New;
  } else {
    chip_driver.displayStartBits = 20;
    chip_driver.displayStartRoutine = DisplayStartS3;
  }
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
