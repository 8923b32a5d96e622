// Bank switching of the Tseng Labs chips.
//
// The segment select port 3CDh holds the write bank in its low bits and the read bank in
// its high bits, 64 KB each over the one window: ET3000 bits 0-2 and 3-5, ET4000 bits 0-3
// and 4-7; the W32 adds bits 4-5 of both banks in 3CBh (bits 0-1 write, 4-5 read). The
// chips always keep the two banks apart, so no window flags are set. Display start bit 16
// is in ET3000 CR23 bit 1, bits 16-17 in ET4000 CR33 bits 0-1, bits 16-19 in W32 CR33
// bits 0-3; the ET4000's CR33 lies behind the extension key, which the set-up applies.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/vga_crtc.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr uint16_t kHerculesPort = 0x3BF;
constexpr uint8_t kHerculesKey = 0x03;
constexpr uint8_t kModeControlKey = 0xA0;
constexpr uint16_t kSegmentSelectPort = 0x3CD;
constexpr uint16_t kSegmentSelect2Port = 0x3CB;
constexpr uint8_t kCr23ExtendedStart = 0x23;
constexpr uint8_t kCr33ExtendedStart = 0x33;

void SetSegment(uint8_t mask, uint32_t bits) {
  ChipShadows& shadows = chip_shadows;
  shadows.BankShadow = WithField(shadows.BankShadow, mask, bits);
  OutByte(kSegmentSelectPort, shadows.BankShadow);
}

void WriteBankEt3000(int32_t bank) { SetSegment(0x07, uint32_t(bank)); }
void ReadBankEt3000(int32_t bank) { SetSegment(0x38, uint32_t(bank) << 3); }
void BothBanksEt3000(int32_t bank) { SetSegment(0x3F, (uint32_t(bank) & 7) * 9); }

void WriteBankEt4000(int32_t bank) { SetSegment(0x0F, uint32_t(bank)); }
void ReadBankEt4000(int32_t bank) { SetSegment(0xF0, uint32_t(bank) << 4); }
void BothBanksEt4000(int32_t bank) { SetSegment(0xFF, (uint32_t(bank) & 0x0F) * 0x11); }

// 3CBh from its shadow; `always` writes it even when the value stays.
void SetSegment2(uint8_t mask, uint32_t bits, bool always) {
  ChipShadows& shadows = chip_shadows;
  const uint8_t value = WithField(shadows.BankShadow2, mask, bits);
  if (!always && value == shadows.BankShadow2) return;
  OutByte(kSegmentSelect2Port, value);
  shadows.BankShadow2 = value;
}

void WriteBankW32(int32_t bank) {
  WriteBankEt4000(bank);
  SetSegment2(0x03, uint32_t(bank) >> 4, false);
}

void ReadBankW32(int32_t bank) {
  ReadBankEt4000(bank);
  SetSegment2(0x30, uint32_t(bank), false);
}

void BothBanksW32(int32_t bank) {
  BothBanksEt4000(bank);
  SetSegment2(0x33, ((uint32_t(bank) >> 4) & 3) * 0x11, true);
}

constexpr BankArrangement kEt3000{WriteBankEt3000, ReadBankEt3000, BothBanksEt3000, 0,
                                  kBank64K,        kWindowA0000};
constexpr BankArrangement kEt4000{WriteBankEt4000, ReadBankEt4000, BothBanksEt4000, 0,
                                  kBank64K,        kWindowA0000};
constexpr BankArrangement kW32{WriteBankW32, ReadBankW32, BothBanksW32, 0, kBank64K, kWindowA0000};

// CR23 or CR33 bits from the offset's bits 18 and up, the other bits from StartShadow.
template <uint8_t kIndex, uint8_t kMask>
void DisplayStartTseng(uint32_t offset) {
  WriteRegister(RegisterFile::crtc, kIndex,
                WithField(chip_shadows.StartShadow, kMask,
                          kIndex == kCr23ExtendedStart ? BitTo(offset, 18, 1) : offset >> 18));
  InterruptsHeld off;
  crtcStart18(offset);
}

}  // namespace

void TsengSetup() {
  ChipIdentity& chip = chip_identity;
  OutByte(kHerculesPort, kHerculesKey);
  OutByte(static_cast<uint16_t>(chip.CrtcPort + 4), kModeControlKey);
  ChipShadows& shadows = chip_shadows;
  shadows.BankShadow = InByte(kSegmentSelectPort);

  if (chip.ChipFamily == kFamilyEt3000) {
    InstallBankArrangement(kEt3000, kBank64K);
    shadows.StartShadow = ReadRegister(RegisterFile::crtc, kCr23ExtendedStart);
    chip_driver.displayStartBits = 19;
    chip_driver.displayStartRoutine = DisplayStartTseng<kCr23ExtendedStart, 0x02>;
  } else if (chip.ChipFamily == kFamilyEt4000) {
    InstallBankArrangement(kEt4000, kBank64K);
    shadows.StartShadow = ReadRegister(RegisterFile::crtc, kCr33ExtendedStart);
    chip_driver.displayStartBits = 20;
    chip_driver.displayStartRoutine = DisplayStartTseng<kCr33ExtendedStart, 0x03>;
  } else {
    shadows.BankShadow2 = InByte(kSegmentSelect2Port);
    InstallBankArrangement(kW32, kBank64K);
    shadows.StartShadow = ReadRegister(RegisterFile::crtc, kCr33ExtendedStart);
    chip_driver.displayStartBits = 22;
    chip_driver.displayStartRoutine = DisplayStartTseng<kCr33ExtendedStart, 0x0F>;
  }
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
