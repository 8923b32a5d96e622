// Bank switching of the Avance Logic 2101, 2228 and 2301.
//
// CR1A bit 4 opens the extensions; GR0C bit 4 lets ports 3D6h/3D7h drive the window (see
// bank_port_pair.h). The display start counts 8 bytes; CR20 bits 0-2 hold its bits 16-18
// (16-17 on the 2101/2228).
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

constexpr int kCr11VerticalRetraceEnd = 0x11;
constexpr int kCr1ALock = 0x1A;
constexpr int kGr0CBankEnable = 0x0C;
constexpr uint8_t kCr20StartHigh = 0x20;
constexpr int kUnlockBit = 0x10;
constexpr int kProtectBit = 0x80;  // CR11 bit 7: CR00-CR07 write protect
constexpr int kBankPortsOn = 0x10;

// CR20 bits 0-2 := offset bits 19-21, all with interrupts off.
void DisplayStartAvance(uint32_t offset) {
  InterruptsHeld off;
  const uint8_t old = ReadRegister(RegisterFile::crtc, kCr20StartHigh);
  WriteRegister(RegisterFile::crtc, kCr20StartHigh, WithField(old, 0x07, offset >> 19));
  crtcStart19(offset);
}

void SetUp(bool is_2301) {
  const int crtc = chip_identity.CrtcPort;
  setIndexedBits(crtc, kCr1ALock, kUnlockBit);
  if (is_2301) clearIndexedBits(crtc, kCr11VerticalRetraceEnd, kProtectBit);
  setIndexedBits(kGraphicsPort, kGr0CBankEnable, kBankPortsOn);
  InstallPortPairBanks();
  chip_driver.displayStartBits = is_2301 ? 22 : 21;
  chip_driver.displayStartRoutine = DisplayStartAvance;
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace

void AvanceLogic2101Setup() { SetUp(false); }
void AvanceLogic2301Setup() { SetUp(true); }

}  // namespace svga
