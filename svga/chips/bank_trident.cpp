// Bank switching of the Trident chips.
//
// Reading SR0B selects the new register mode, where SR0E bits 0-3 hold the 64 KB bank
// with bit 1 inverted on writing (family 9). The family-10 chips add port 3D8h (the bank,
// or the write bank while GR0F bit 0 is set) and 3D9h (the read bank), 64 KB each, used
// while GR0F bit 2 is set. CR1E bit 5 is display-start bit 16 (while CR1E bit 7 is set),
// CR27 bits 0-1 bits 17-18 on family 10. New-mode SR0D bit 4 says how the BIOS set up the
// mode: start address and line offset in 8-byte units when set, 4-byte units when clear.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"
#include "svga/platform/ports.h"

namespace svga {
namespace {

constexpr uint8_t kSr0BVersion = 0x0B;
constexpr uint8_t kSr0DModeControl2 = 0x0D;
constexpr uint8_t kSr0EModeControl1 = 0x0E;
constexpr int kGr0FBanking = 0x0F;
constexpr uint8_t kCr1EModuleTest = 0x1E;
constexpr uint8_t kCr27StartHigh = 0x27;
constexpr int kStartBit16Enable = 0x80;  // CR1E bit 7
constexpr int kEightByteUnits = 0x10;    // SR0D bit 4
constexpr int kSeparateBanks = 0x01;     // GR0F bit 0
constexpr int kBankPortsOn = 0x04;       // GR0F bit 2

// The chip inverts bit 1 on the way in, so the bank lands as written here XOR 2.
void BankTrident8800BR(int32_t bank) {
  const uint32_t value = ((uint32_t(bank) ^ 2) & 0x0F) | (chip_shadows.BankShadow & 0xF0);
  WriteRegister(RegisterFile::sequencer, kSr0EModeControl1, value);
}

constexpr BankPort kWritePort{0x3D8, 0x1F};
constexpr BankPort kReadPort{0x3D9, 0x1F};

constexpr BankArrangement kFamily9 = SingleBank(BankTrident8800BR);
constexpr BankArrangement kFamily10Single = SingleBank(SelectBankPorts<kWritePort>);
constexpr BankArrangement kFamily10Separate{SelectBankPorts<kWritePort>,
                                            SelectBankPorts<kReadPort>,
                                            SelectBankPorts<kWritePort, kReadPort>,
                                            kChipDualBanks | kChipSeparateReadWrite,
                                            kBank64K,
                                            kWindowA0000};

// CR1E bit 5 := offset bit `bit`.
void WriteStartBit16(uint32_t offset, int bit) {
  WriteRegister(RegisterFile::crtc, kCr1EModuleTest,
                WithField(chip_shadows.StartShadow, 0x20, BitTo(offset, bit, 5)));
}

// CR27 bits 0-1 := offset bits `first_bit` and up.
void WriteStartBits17(uint32_t offset, int first_bit) {
  WriteRegister(RegisterFile::crtc, kCr27StartHigh,
                WithField(chip_shadows.StartShadow2, 0x03, offset >> first_bit));
}

void DisplayStartTrident19(uint32_t offset) {
  WriteStartBit16(offset, 18);
  InterruptsHeld off;
  crtcStart18(offset);
}

void DisplayStartTrident20(uint32_t offset) {
  WriteStartBit16(offset, 19);
  InterruptsHeld off;
  crtcStart19(offset);
}

void DisplayStartTrident21(uint32_t offset) {
  WriteStartBit16(offset, 18);
  WriteStartBits17(offset, 19);
  InterruptsHeld off;
  crtcStart18(offset);
}

void DisplayStartTrident22(uint32_t offset) {
  WriteStartBit16(offset, 19);
  WriteStartBits17(offset, 20);
  InterruptsHeld off;
  crtcStart19(offset);
}

void SelectNewMode() { (void)readIndexed(kSequencerPort, kSr0BVersion); }

void SetUp(bool family_10) {
  writeIndexed(kSequencerPort, kSr0BVersion, 0x00);
  SelectNewMode();
  setIndexedBits(chip_identity.CrtcPort, kCr1EModuleTest, kStartBit16Enable);
  chip_shadows.BankShadow = readIndexed(kSequencerPort, kSr0EModeControl1);

  if (!family_10) {
    InstallBankArrangement(kFamily9, kBank64K);
  } else if (RequestedBanking() == BankingRequest::simplest) {
    modifyIndexed(kGraphicsPort, kGr0FBanking, kSeparateBanks | kBankPortsOn, kBankPortsOn);
    InstallBankArrangement(kFamily10Single, kBank64K);
  } else {
    setIndexedBits(kGraphicsPort, kGr0FBanking, kSeparateBanks | kBankPortsOn);
    InstallBankArrangement(kFamily10Separate, kBank64K);
  }

  // SR0D of the new mode, reached after a read of SR0B.
  SelectNewMode();
  OutByte(kSequencerPort, kSr0BVersion);
  OutByte(kSequencerPort, kSr0DModeControl2);
  const bool eight_byte_units = InByte(kSequencerPort + 1) & kEightByteUnits;
  if (eight_byte_units) {
    chip_driver.displayStartBits = family_10 ? 22 : 20;
    chip_driver.displayStartRoutine = family_10 ? DisplayStartTrident22 : DisplayStartTrident20;
    chip_driver.scanlineRoutine = crtcOffsetK8;
  } else {
    chip_driver.displayStartBits = family_10 ? 21 : 19;
    chip_driver.displayStartRoutine = family_10 ? DisplayStartTrident21 : DisplayStartTrident19;
    chip_driver.scanlineRoutine = crtcOffsetK4;
  }
  SelectNewMode();
  chip_shadows.StartShadow = readIndexed(kColourCrtcPort, kCr1EModuleTest);
  if (family_10) chip_shadows.StartShadow2 = readIndexed(kColourCrtcPort, kCr27StartHigh);
}

}  // namespace

void Trident8800BRSetup() { SetUp(false); }
void Trident8800CSSetup() { SetUp(true); }

}  // namespace svga
