// Bank switching of the Cirrus Logic GD-54xx/62x5 and GD-64xx.
//
// GD-54xx: offset register 0 (GR09) maps the window, or with GR0B bit 0 set (dual
// paging) A0000h-A7FFFh while offset register 1 (GR0A) maps A8000h-AFFFFh; 4 KB units,
// or 16 KB with GR0B bit 5 on the GD-5426 and later. Display start bits 16-18 are in CR1B
// bits 0, 2, 3 and bit 19 in CR1D bit 7, in CRTC units of four bytes.
// GD-64xx: GR0F and GR0E in 4 KB units; GR0D bit 2 splits the window into GR0F at A0000h
// and GR0E at A8000h. Display start bits 16-23 are in GR7C.
#include "svga/chips/bank_arrangement.h"
#include "svga/chips/bank_registers.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/register_access.h"
#include "svga/chips/vga_crtc.h"

namespace svga {
namespace {

// --- GD-54xx / 62x5 ---------------------------------------------------------------

constexpr uint8_t kSr06Unlock = 0x06;
constexpr uint8_t kUnlockKey = 0x12;
constexpr uint8_t kGr0BModeExtensions = 0x0B;
constexpr uint8_t kDualPaging = 0x01;         // GR0B bit 0
constexpr uint8_t kGranularity16kBit = 0x20;  // GR0B bit 5
constexpr uint8_t kCr1BExtendedDisplay = 0x1B;
constexpr uint8_t kCr1DOverlay = 0x1D;

constexpr BankRegister kOffset0{RegisterFile::graphics, 0x09};
constexpr BankRegister kOffset1{RegisterFile::graphics, 0x0A};

constexpr BankArrangement kCirrus54Dual{SelectBanks<kOffset0>,
                                        SelectBanks<kOffset1>,
                                        SelectBanks<kOffset0, kOffset1>,
                                        kChipDualBanks,
                                        kBank32K,
                                        kWindowA8000};
constexpr BankArrangement kCirrus54Single = SingleBank(SelectBanks<kOffset0>);

// ChipId ranges of the family.
constexpr int32_t kCirrusUnknown54 = 100;
constexpr int32_t kCirrus5420 = 106;
constexpr int32_t kCirrus5426 = 110;
constexpr int32_t kCirrus5430 = 113;
constexpr int32_t kCirrus545x = 115;

int32_t Cirrus54StartBits(int32_t chip_id) {
  if (chip_id >= kCirrus5430) return 22;
  if (chip_id >= kCirrus5426) return 21;
  if (chip_id >= kCirrus5420) return 20;
  return 19;
}

// CR1B bits 0, 2, 3 := offset bits 18, 19, 20; CR1D bit 7 := offset bit 21. Each register
// is written only when its value changes, which in a panning loop is almost never.
void DisplayStartCirrus54(uint32_t offset) {
  ChipShadows& shadows = chip_shadows;
  const uint8_t extended =
      WithField(shadows.StartShadow, 0x0D,
                BitTo(offset, 18, 0) | BitTo(offset, 19, 2) | BitTo(offset, 20, 3));
  if (extended != shadows.StartShadow) {
    WriteRegister(RegisterFile::crtc, kCr1BExtendedDisplay, extended);
    shadows.StartShadow = extended;
  }
  const uint8_t overlay = WithField(shadows.StartShadow2, 0x80, BitTo(offset, 21, 7));
  if (overlay != shadows.StartShadow2) {
    WriteRegister(RegisterFile::crtc, kCr1DOverlay, overlay);
    shadows.StartShadow2 = overlay;
  }
  InterruptsHeld off;
  crtcStart18(offset);
}

// --- GD-64xx ------------------------------------------------------------------------

constexpr uint8_t kGr0AKey = 0x0A;
constexpr uint8_t kEnableKey = 0xEC;
constexpr uint8_t kGr0DPaging = 0x0D;
constexpr uint8_t kPagingBits = 0x07;
constexpr uint8_t kSplitPaging = 0x04;  // GR0D bit 2
constexpr uint8_t kGr7CStartHigh = 0x7C;

constexpr BankRegister kBankA{RegisterFile::graphics, 0x0F};
constexpr BankRegister kBankB{RegisterFile::graphics, 0x0E};

constexpr BankArrangement kCirrus64Dual{
    SelectBanks<kBankA>, SelectBanks<kBankB>, SelectBanks<kBankA, kBankB>, kChipDualBanks, kBank32K,
    kWindowA8000};
// Unsplit, GR0E still reads and GR0F writes the whole window: both take the bank.
constexpr BankArrangement kCirrus64Single = SingleBank(SelectBanks<kBankA, kBankB>);

// GR7C := offset bits 18-25.
void DisplayStartCirrus64(uint32_t offset) {
  WriteRegister(RegisterFile::graphics, kGr7CStartHigh, offset >> 18);
  crtcStart18(offset);
}

}  // namespace

void Cirrus54Setup() {
  const int32_t chip_id = chip_identity.ChipId;
  writeIndexed(kSequencerPort, kSr06Unlock, kUnlockKey);

  BankArrangement arrangement = kCirrus54Single;
  if (RequestedBanking() == BankingRequest::standard) {
    // Chips without a second offset register keep GR0B bit 0 at 0.
    setIndexedBits(kGraphicsPort, kGr0BModeExtensions, kDualPaging);
    if (readIndexed(kGraphicsPort, kGr0BModeExtensions) & kDualPaging) {
      arrangement = kCirrus54Dual;
    }
  } else {
    clearIndexedBits(kGraphicsPort, kGr0BModeExtensions, kDualPaging);
  }

  // An ID the table does not name is a newer chip as often as not (the GD-5436): it is asked
  // for 16 KB units like the GD-5426 to GD-545x, and the read-back tells whether it has
  // them. Held to 4 KB units, its 8-bit offset register would reach only 1 MB and drawing
  // above that would land in the first megabyte.
  const bool may_have_16k =
      (chip_id >= kCirrus5426 && chip_id <= kCirrus545x) || chip_id == kCirrusUnknown54;
  int32_t granularity = kGranularity4K;
  if (may_have_16k) {
    setIndexedBits(kGraphicsPort, kGr0BModeExtensions, kGranularity16kBit);
    if (readIndexed(kGraphicsPort, kGr0BModeExtensions) & kGranularity16kBit) {
      granularity = kGranularity16K;
    }
  } else {
    clearIndexedBits(kGraphicsPort, kGr0BModeExtensions, kGranularity16kBit);
  }
  InstallBankArrangement(arrangement, granularity);

  chip_shadows.StartShadow = readIndexed(kColourCrtcPort, kCr1BExtendedDisplay);
  chip_shadows.StartShadow2 = readIndexed(kColourCrtcPort, kCr1DOverlay);
  chip_driver.displayStartBits = Cirrus54StartBits(chip_id);
  chip_driver.displayStartRoutine = DisplayStartCirrus54;
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

void Cirrus64Setup() {
  writeIndexed(kGraphicsPort, kGr0AKey, kEnableKey);
  setIndexedBits(kGraphicsPort, kGr0DPaging, kPagingBits);
  // "Attempt 64kb banks" is not offered here: only the simplest method gives up the split.
  BankArrangement arrangement = kCirrus64Dual;
  if (RequestedBanking() == BankingRequest::simplest) {
    clearIndexedBits(kGraphicsPort, kGr0DPaging, kSplitPaging);
    arrangement = kCirrus64Single;
  }
  InstallBankArrangement(arrangement, kGranularity4K);

  chip_driver.displayStartBits = 20;
  chip_driver.displayStartRoutine = DisplayStartCirrus64;
  chip_driver.scanlineRoutine = crtcOffsetK8;
}

}  // namespace svga
