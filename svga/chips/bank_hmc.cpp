// Bank switching of the Hualon HMC86304.
//
// SREE bits 4-6 select one 64 KB bank for reads and writes. SRE7 bit 0 is the chip's
// 256-colour mode, in which the start address counts eight bytes; SRED bit 0 is one more
// start address bit (offset bit 18 in four-byte units, bit 19 in eight-byte units).
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

constexpr uint8_t kSrE7Configuration = 0xE7;
constexpr uint8_t kSrEDStart = 0xED;
constexpr uint8_t kSrEEBank = 0xEE;
constexpr uint8_t kEightByteStart = 0x01;  // SRE7 bit 0
constexpr uint8_t kBankField = 0x70;       // SREE bits 4-6

void BankHmc(int32_t bank) {
  ChipShadows& shadows = chip_shadows;
  shadows.BankShadow = WithField(shadows.BankShadow, kBankField, uint32_t(bank) << 4);
  WriteRegister(RegisterFile::sequencer, kSrEEBank, shadows.BankShadow);
}

void WriteStartBit(uint32_t offset, int offset_bit) {
  const uint8_t old = ReadRegister(RegisterFile::sequencer, kSrEDStart);
  WriteRegister(RegisterFile::sequencer, kSrEDStart,
                WithField(old, 0x01, BitTo(offset, offset_bit, 0)));
}

void DisplayStartHmc19(uint32_t offset) {
  InterruptsHeld off;
  WriteStartBit(offset, 18);
  crtcStart18(offset);
}

void DisplayStartHmc20(uint32_t offset) {
  InterruptsHeld off;
  WriteStartBit(offset, 19);
  crtcStart19(offset);
}

}  // namespace

void HmcSetup() {
  chip_shadows.BankShadow = readIndexed(kSequencerPort, kSrEEBank);
  InstallBankArrangement(SingleBank(BankHmc), kBank64K);
  if (readIndexed(kSequencerPort, kSrE7Configuration) & kEightByteStart) {
    chip_driver.displayStartBits = 20;
    chip_driver.displayStartRoutine = DisplayStartHmc20;
  } else {
    chip_driver.displayStartBits = 19;
    chip_driver.displayStartRoutine = DisplayStartHmc19;
  }
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
