// Bank switching of the Primus P2000: port 3D6h is the write bank and 3D7h the read bank,
// each over the whole 64 KB window, always. GR21 bits 0-2 hold display-start bits 16-18.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

constexpr uint8_t kGr21StartHigh = 0x21;

constexpr BankPort kWritePort{0x3D6};
constexpr BankPort kReadPort{0x3D7};

constexpr BankArrangement kSeparate{SelectBankPorts<kWritePort>,
                                    SelectBankPorts<kReadPort>,
                                    SelectBankPorts<kWritePort, kReadPort>,
                                    kChipDualBanks | kChipSeparateReadWrite,
                                    kBank64K,
                                    kWindowA0000};

// GR21 bits 0-2 := offset bits 18-20.
void DisplayStartPrimus(uint32_t offset) {
  ChipShadows& shadows = chip_shadows;
  shadows.StartShadow = WithField(shadows.StartShadow, 0x07, offset >> 18);
  WriteRegister(RegisterFile::graphics, kGr21StartHigh, shadows.StartShadow);
  InterruptsHeld off;
  crtcStart18(offset);
}

}  // namespace

// The methods make no difference: the chip has no single-bank arrangement.
void PrimusSetup() {
  InstallBankArrangement(kSeparate, kBank64K);
  chip_shadows.StartShadow = readIndexed(kGraphicsPort, kGr21StartHigh);
  chip_driver.displayStartBits = 21;
  chip_driver.displayStartRoutine = DisplayStartPrimus;
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
