// Bank switching of the Weitek 5x86 chips and the P9000 boards.
//
// SR11 bit 5 locks the extensions; it changes only on the third of three SR11 writes in a
// row. The 5x86 segment select at 3CDh holds the write bank in bits 0-3 and the read bank
// in bits 4-7 (64 KB each, over the whole window), as the Tseng chips do. On the P9000
// boards bit 5 of 3CDh opens the board's window, and bits 0-4 pick one 64 KB bank of its
// memory for reads and writes. The 256-colour modes run the CRTC in word mode: CR13
// counts four bytes ("K4"); the start address stays within the VGA's 18 bits.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

constexpr uint8_t kSr11Protection = 0x11;
constexpr uint8_t kProtectionBit = 0x20;
constexpr uint16_t kSegmentSelectPort = 0x3CD;
constexpr uint8_t kBoardWindowOn = 0x20;  // 3CDh bit 5 on the P9000 boards

void WriteBankNibbles(int32_t bank) {
  ChipShadows& shadows = chip_shadows;
  shadows.BankShadow = WithField(shadows.BankShadow, 0x0F, uint32_t(bank));
  OutByte(kSegmentSelectPort, shadows.BankShadow);
}

void ReadBankNibbles(int32_t bank) {
  ChipShadows& shadows = chip_shadows;
  shadows.BankShadow = WithField(shadows.BankShadow, 0xF0, uint32_t(bank) << 4);
  OutByte(kSegmentSelectPort, shadows.BankShadow);
}

void BothBanksNibbles(int32_t bank) {
  chip_shadows.BankShadow = static_cast<uint8_t>((bank & 0x0F) * 0x11);
  OutByte(kSegmentSelectPort, chip_shadows.BankShadow);
}

void BankP9000(int32_t bank) {
  OutByte(kSegmentSelectPort, static_cast<uint8_t>((bank & 0x1F) | kBoardWindowOn));
}

constexpr BankArrangement kSeparate{WriteBankNibbles, ReadBankNibbles,
                                    BothBanksNibbles, kChipDualBanks | kChipSeparateReadWrite,
                                    kBank64K,         kWindowA0000};

// The chip has no start address bits of its own here: the standard 18 bits, with
// interrupts off so that start and panning change together.
void DisplayStartWeitek(uint32_t offset) {
  InterruptsHeld off;
  crtcStart18(offset);
}

}  // namespace

void WeitekSetup() {
  const uint8_t first = readIndexed(kSequencerPort, kSr11Protection);
  writeIndexed(kSequencerPort, kSr11Protection, first);
  writeIndexed(kSequencerPort, kSr11Protection, first);
  writeIndexed(kSequencerPort, kSr11Protection,
               readIndexed(kSequencerPort, kSr11Protection) & ~kProtectionBit);
  if (chip_identity.ChipFamily == kFamilyP9000) {
    InstallBankArrangement(SingleBank(BankP9000), kBank64K);
  } else {
    InstallBankArrangement(kSeparate, kBank64K);
  }
  // No extension bits: a count left by an earlier set-up must not stand for this routine.
  chip_driver.displayStartBits = 0;
  chip_driver.displayStartRoutine = DisplayStartWeitek;
  chip_driver.scanlineRoutine = crtcOffsetK4;
}

}  // namespace svga
