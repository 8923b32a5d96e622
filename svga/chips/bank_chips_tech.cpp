// Bank switching of the Chips & Technologies 82C45x and 655xx.
//
// The XR registers sit at ExtPort (3D6h, or 3B6h when port 103h bit 6 is set). The
// 82C451 family picks a 64 KB bank with XR0B bits 0-1; the others map XR10, and with
// XR0B bit 1 set XR10 maps A0000h-A7FFFh and XR11 A8000h-AFFFFh, in 16 KB units on the
// 82C452 and 4 KB units on the rest. Display start bits 16-17 are in XR0C.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr uint16_t kExtendedEnablePort = 0x103;
constexpr uint8_t kSetupMode = 0x10;      // setup-control bit 4
constexpr uint8_t kXrEnable = 0x80;       // 103h bit 7
constexpr uint8_t kXrAtMonoPorts = 0x40;  // 103h bit 6
constexpr int32_t kColourXrPort = 0x3D6;
constexpr int32_t kMonoXrPort = 0x3B6;

constexpr uint8_t kXr0BMapping = 0x0B;
constexpr uint8_t kDualMaps = 0x02;  // XR0B bit 1
constexpr uint8_t kXr0CStartHigh = 0x0C;

constexpr BankRegister kMapping64K{RegisterFile::extension, kXr0BMapping, 0x03};
constexpr BankRegister kLowMap{RegisterFile::extension, 0x10};
constexpr BankRegister kHighMap{RegisterFile::extension, 0x11};

constexpr BankArrangement k451Banks = SingleBank(SelectBanks<kMapping64K>);
constexpr BankArrangement kDual{SelectBanks<kLowMap>,
                                SelectBanks<kHighMap>,
                                SelectBanks<kLowMap, kHighMap>,
                                kChipDualBanks,
                                kBank32K,
                                kWindowA8000};
constexpr BankArrangement kSingle = SingleBank(SelectBanks<kLowMap>);

// XR0C := offset bits 18-19, all with interrupts off.
void DisplayStartChipsTech(uint32_t offset) {
  InterruptsHeld off;
  WriteRegister(RegisterFile::extension, kXr0CStartHigh, (offset >> 18) & 3);
  crtcStart18(offset);
}

// The XR registers on, and where they are.
void EnableExtensionRegisters() {
  ChipIdentity& chip = chip_identity;
  modifyPort(chip.SetupPort, kSetupMode, kSetupMode);
  const uint8_t enable = InByte(kExtendedEnablePort);
  OutByte(kExtendedEnablePort, static_cast<uint8_t>(enable | kXrEnable));
  modifyPort(chip.SetupPort, kSetupMode, 0);
  chip.ExtPort = (enable & kXrAtMonoPorts) ? kMonoXrPort : kColourXrPort;
}

}  // namespace

void ChipsTechSetup() {
  ChipIdentity& chip = chip_identity;
  EnableExtensionRegisters();

  if (chip.ChipFamily == kFamilyCT451) {
    InstallBankArrangement(k451Banks, kBank64K);
    chip_driver.displayStartBits = 0;
    chip_driver.displayStartRoutine = nullptr;
    chip_driver.scanlineRoutine = nullptr;
    return;
  }

  BankArrangement arrangement = kDual;
  if (RequestedBanking() == BankingRequest::standard) {
    setIndexedBits(chip.ExtPort, kXr0BMapping, kDualMaps);
  } else {
    clearIndexedBits(chip.ExtPort, kXr0BMapping, kDualMaps);
    arrangement = kSingle;
  }
  InstallBankArrangement(arrangement,
                         chip.ChipFamily == kFamilyCT452 ? kGranularity16K : kGranularity4K);

  chip_driver.displayStartBits = 20;
  chip_driver.displayStartRoutine = DisplayStartChipsTech;
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
