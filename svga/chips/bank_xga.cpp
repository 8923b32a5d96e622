// Banking on XGA adapters, and the adapters known only through the XGA BIOS extension.
//
// The XGA's 64 KB aperture at A0000h shows the bank in its aperture index register
// (io + 8); the display start and the line pitch are registers 40h-42h and 44h-45h of its
// register file (index io + 10, data io + 11), counted in eight bytes.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr int kApertureIndex = 8;
constexpr int kRegisterIndex = 10;
constexpr int kDisplayStart = 0x40;
constexpr int kLinePitch = 0x44;

int RegisterPort() { return chip_identity.ExtPort + kRegisterIndex; }

void BankXga(int32_t bank) {
  OutByte(static_cast<uint16_t>(chip_identity.ExtPort + kApertureIndex),
          static_cast<uint8_t>(bank));
}

void DisplayStartXga(uint32_t offset) {
  writeIndexed(RegisterPort(), kDisplayStart, int(offset >> 3));
  writeIndexed(RegisterPort(), kDisplayStart + 1, int(offset >> 11));
  writeIndexed(RegisterPort(), kDisplayStart + 2, int(offset >> 19));
}

void LinePitchXga(uint32_t width) {
  writeIndexed(RegisterPort(), kLinePitch, int(width >> 3));
  writeIndexed(RegisterPort(), kLinePitch + 1, int(width >> 11));
}

}  // namespace

void XgaSetup() {
  InstallBankArrangement(SingleBank(BankXga), kBank64K);
  chip_driver.displayStartBits = 21;
  chip_driver.displayStartRoutine = DisplayStartXga;
  chip_driver.scanlineRoutine = LinePitchXga;
}

// Nothing to program: the extension says where the adapter is, not how to bank it. The
// chip bank entries are emptied so that SetBankingMethod keeps the active routines instead
// of installing ones an earlier set-up left.
void XbeSetup() {
  chip_driver.chipWriteBank = nullptr;
  chip_driver.chipReadBank = nullptr;
  chip_driver.chipBothBanks = nullptr;
}

}  // namespace svga
