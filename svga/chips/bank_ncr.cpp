// Bank switching of the NCR 77C2x and 77C32BLT.
//
// SR05 = 05h opens the extension registers. SR18 (primary) and SR1C (secondary) hold
// banks in 4 KB units; SR1E bit 4 puts them into effect and bit 2 makes SR18 the write
// bank and SR1C the read bank. SR20 bit 0 opens one 128 KB window at A0000h. Display start
// bits 16-19 (CRTC units) are in SR31 bits 0-3.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

constexpr uint8_t kSr05Key = 0x05;
constexpr uint8_t kExtensionsKey = 0x05;
constexpr uint8_t kSr1EPaging = 0x1E;
constexpr uint8_t kSr20Window = 0x20;
constexpr uint8_t kSr31StartHigh = 0x31;
constexpr uint8_t kWindow128K = 0x01;  // SR20 bit 0
constexpr uint8_t kSr20Bit1 = 0x02;
constexpr uint8_t kPagingOn = 0x10;       // SR1E bit 4
constexpr uint8_t kSecondaryBank = 0x04;  // SR1E bit 2
constexpr int32_t kBank128K = 0x20000;

constexpr BankRegister kPrimary{RegisterFile::sequencer, 0x18};
constexpr BankRegister kSecondary{RegisterFile::sequencer, 0x1C};

constexpr BankArrangement kSeparate{SelectBanks<kPrimary>,
                                    SelectBanks<kSecondary>,
                                    SelectBanks<kPrimary, kSecondary>,
                                    kChipDualBanks | kChipSeparateReadWrite,
                                    kBank64K,
                                    kWindowA0000};
constexpr BankArrangement kSingle = SingleBank(SelectBanks<kPrimary>);

// SR31 bits 0-3 := offset bits 18-21.
void DisplayStartNcr(uint32_t offset) {
  ChipShadows& shadows = chip_shadows;
  shadows.StartShadow = WithField(shadows.StartShadow, 0x0F, offset >> 18);
  WriteRegister(RegisterFile::sequencer, kSr31StartHigh, shadows.StartShadow);
  crtcStart18(offset);
}

}  // namespace

void NcrSetup() {
  writeIndexed(kSequencerPort, kSr05Key, kExtensionsKey);
  clearIndexedBits(kSequencerPort, kSr20Window, kSr20Bit1);
  for (int index = 0x18; index <= 0x1D; ++index) writeIndexed(kSequencerPort, index, 0x00);

  const BankingRequest request = RequestedBanking();
  BankArrangement arrangement = kSeparate;
  if (request == BankingRequest::simplest) {
    // SR1C would go on serving reads if a BIOS had left SR1E bit 2 set.
    modifyIndexed(kSequencerPort, kSr1EPaging, kPagingOn | kSecondaryBank, kPagingOn);
    arrangement = kSingle;
  } else {
    setIndexedBits(kSequencerPort, kSr1EPaging, kPagingOn | kSecondaryBank);
  }
  if (request == BankingRequest::standard) {
    setIndexedBits(kSequencerPort, kSr20Window, kWindow128K);
    arrangement.bank_size = kBank128K;
  } else {
    clearIndexedBits(kSequencerPort, kSr20Window, kWindow128K);
  }
  InstallBankArrangement(arrangement, kGranularity4K);

  chip_shadows.StartShadow = readIndexed(kSequencerPort, kSr31StartHigh);
  chip_driver.displayStartBits = 22;
  chip_driver.displayStartRoutine = DisplayStartNcr;
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
