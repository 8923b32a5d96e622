#include "svga/chips/banking_method.h"

#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/detect_chipset.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/util/power_of_two.h"

namespace svga {
namespace {

constexpr uint32_t kWindowLayoutFlags =
    kCardDualBanks | kCardSeparateReadWrite | kCardReversedWindows;

bool ChipRoutinesComplete() {
  return chip_driver.chipWriteBank != nullptr && chip_driver.chipReadBank != nullptr &&
         chip_driver.chipBothBanks != nullptr;
}

// A geometry that a set-up left without a granularity (one that installs nothing, run
// before any mode) must not divide by zero.
int32_t PerGranule(int32_t bytes) {
  return gs.bank_granularity > 0 ? bytes / gs.bank_granularity : 0;
}

void DeriveGeometry() {
  gs.bank_mask = gs.bank_size - 1;
  gs.screen_bank_size = gs.bank_size;
  gs.banks_per_window = PerGranule(gs.bank_size);
  gs.pow_adr_to_bank = bits::Log2(gs.bank_granularity);
  gs.max_bank = PerGranule(gs.total_vram) - 1;
  gs.screen_w_window = gs.w_window;
  gs.screen_r_window = gs.r_window;
}

// Bank 0 is what the hardware now shows. The bank numbers go to 0 with the window fields:
// numbers left from before (in the VESA BIOS's units, at the last bank a drawing reached)
// would break w_win_start = w_bank << pow_adr_to_bank, and the next step to a neighbouring
// bank would land far from the window the fields describe.
void ResetWindows() {
  gs.w_bank = 0;
  gs.r_bank = 0;
  gs.r_win_start = 0;
  gs.w_win_start = 0;
  gs.w_win_end = gs.bank_size;
  gs.r_win_end = gs.bank_size;
  gs.cache_page_size = gs.bank_size;
  gs.cache_page_mask = gs.bank_size - 1;
  gs.cache_page_shift = bits::Log2(gs.bank_size);
}

void MergeFlags(bool chip_routines_installed) {
  const uint32_t flags = chip_identity.ChipFlags;
  // The chip's arrangement replaces the window layout the VESA BIOS described; a chip
  // that installed nothing leaves that layout, and its routines, in force.
  if (chip_routines_installed) gs.card_flags &= ~kWindowLayoutFlags;
  gs.card_flags |= flags & 0xFF;
  gs.mode_flags |= ((flags >> 8) & 0xFF) | kModeFastBanking;
  gs.chip_capabilities |= static_cast<uint8_t>(flags >> 16);
  gs.chip_method_requests |= static_cast<uint8_t>(flags >> 24);
}

}  // namespace

int32_t SetBankingMethod(int32_t method) {
  ChipIdentity& chip = chip_identity;
  if (chip.chipSetup == nullptr) return 1;

  chip.CrtcPort = CurrentCrtcPort();
  if (method & kMethodAttempt64KBit) chip.ChipFlags |= MethodAttempt64K;
  if (method & kMethodSimplestBit) chip.ChipFlags |= MethodSimplest;
  chip.chipSetup();

  DeriveGeometry();
  const bool install = (chip.ChipFlags & kChipOwnBankRoutines) != 0 && ChipRoutinesComplete();
  if (install) {
    gs.writeBankPtr = chip_driver.chipWriteBank;
    gs.readBankPtr = chip_driver.chipReadBank;
    gs.bothBankPtr = chip_driver.chipBothBanks;
  }
  if (gs.bothBankPtr != nullptr) gs.bothBankPtr(0);
  ResetWindows();

  chip.ChipFlags &= ~(MethodAttempt64K | MethodSimplest);
  MergeFlags(install);
  return 0;
}

}  // namespace svga
