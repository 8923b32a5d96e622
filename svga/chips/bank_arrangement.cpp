/*
 * Turns a chip's bank arrangement into the shared window state and driver pointers, and reads from
 * the chip flags which banking method was asked for. Installing selects no bank itself.
 */
#include "svga/chips/bank_arrangement.h"

#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/platform/addresses.h"

namespace svga {

BankingRequest RequestedBanking() {
  const uint32_t flags = chip_identity.ChipFlags;
  // Tested first, so the simplest method wins when both flags are set.
  if (flags & MethodSimplest) return BankingRequest::simplest;
  if (flags & MethodAttempt64K) return BankingRequest::attempt_64k;
  return BankingRequest::standard;
}

void InstallBankArrangement(const BankArrangement& arrangement, int32_t granularity_bytes) {
  gs.w_window = HostAddress(kWindowA0000, MemoryAccess::write);
  gs.r_window = HostAddress(arrangement.read_window, MemoryAccess::read);
  gs.bank_size = arrangement.bank_size;
  gs.bank_granularity = granularity_bytes;

  constexpr uint32_t kWindowBits = kChipDualBanks | kChipSeparateReadWrite;
  // The old window bits are cleared first, so none survive from an earlier arrangement; the other
  // chip flags stay.
  chip_identity.ChipFlags =
      (chip_identity.ChipFlags & ~kWindowBits) | (arrangement.window_flags & kWindowBits);

  chip_driver.chipWriteBank = arrangement.write;
  chip_driver.chipReadBank = arrangement.read;
  chip_driver.chipBothBanks = arrangement.both;
}

}  // namespace svga
