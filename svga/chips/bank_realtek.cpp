// Bank switching of the RealTek RTG3103, 3105 and 3106.
//
// CR19 bit 5 hands the window to the bank ports (bank_port_pair.h); bits 1 and 7, the
// packed mode and its memory path, are set with it as the chip's BIOS sets them. CR19 bits 4 and 6
// hold display-start bits 16 and 17, which count 8 bytes while GR0C bit 4 is set and 4 bytes
// otherwise.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_port_pair.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

constexpr uint8_t kCr19Extension = 0x19;
constexpr int kGr0CControl = 0x0C;
constexpr int kExtendedPath = 0xA2;
constexpr int kEightByteStart = 0x10;  // GR0C bit 4

uint8_t StartBits(uint32_t offset, int first_bit) {
  return WithField(chip_shadows.StartShadow, 0x50,
                   BitTo(offset, first_bit, 4) | BitTo(offset, first_bit + 1, 6));
}

void DisplayStartRealTek20(uint32_t offset) {
  WriteRegister(RegisterFile::crtc, kCr19Extension, StartBits(offset, 18));
  InterruptsHeld off;
  crtcStart18(offset);
}

void DisplayStartRealTek21(uint32_t offset) {
  WriteRegister(RegisterFile::crtc, kCr19Extension, StartBits(offset, 19));
  InterruptsHeld off;
  crtcStart19(offset);
}

}  // namespace

void RealTekSetup() {
  setIndexedBits(chip_identity.CrtcPort, kCr19Extension, kExtendedPath);
  InstallPortPairBanks();
  chip_shadows.StartShadow = readIndexed(kColourCrtcPort, kCr19Extension);
  if (readIndexed(kGraphicsPort, kGr0CControl) & kEightByteStart) {
    chip_driver.displayStartBits = 21;
    chip_driver.displayStartRoutine = DisplayStartRealTek21;
  } else {
    chip_driver.displayStartBits = 20;
    chip_driver.displayStartRoutine = DisplayStartRealTek20;
  }
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
