// Bank switching of the Everex chip.
//
// In its 256-colour mode the chip takes bit 0 of the 64 KB bank from SR08 bit 7 and bit 1
// from Misc Output bit 5 (the VGA's odd/even page bit), for reads and writes alike. The
// start address has no bits beyond the VGA's.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

constexpr uint8_t kSr08Control = 0x08;
constexpr uint16_t kMiscOutputWritePort = 0x3C2;
constexpr uint8_t kBankBit0 = 0x80;  // SR08 bit 7
constexpr uint8_t kBankBit1 = 0x20;  // Misc Output bit 5

void BankEverex(int32_t bank) {
  ChipShadows& shadows = chip_shadows;
  const uint32_t bits = static_cast<uint32_t>(bank);
  shadows.BankShadow = WithField(shadows.BankShadow, kBankBit0, BitTo(bits, 0, 7));
  WriteRegister(RegisterFile::sequencer, kSr08Control, shadows.BankShadow);
  shadows.BankShadow2 = WithField(shadows.BankShadow2, kBankBit1, BitTo(bits, 1, 5));
  OutByte(kMiscOutputWritePort, shadows.BankShadow2);
}

void DisplayStartEverex(uint32_t offset) {
  InterruptsHeld off;
  crtcStart18(offset);
}

}  // namespace

void EverexSetup() {
  chip_shadows.BankShadow = readIndexed(kSequencerPort, kSr08Control);
  chip_shadows.BankShadow2 = InByte(kMiscOutputReadPort);
  InstallBankArrangement(SingleBank(BankEverex), kBank64K);
  chip_driver.displayStartBits = 18;
  chip_driver.displayStartRoutine = DisplayStartEverex;
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
