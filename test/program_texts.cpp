#include "test/program_texts.h"

#include <cstdio>

#include "svga/svga.h"

namespace svgatest {

using svga::gs;

namespace {

const char* YesNo(uint32_t flags, uint32_t bit) { return (flags & bit) ? "YES" : "NO"; }

}  // namespace

void PrintBanner() {
  std::printf("\nSVGA test program :");
  std::printf("\n=====================");
  std::printf("\nWhen in graphics press 'q' to skip to next test\n\n");
}

void PrintIdentity() {
  const svga::ChipIdentity& chip = svga::chip_identity;
  // A full-name code without a record in the table prints as an empty name.
  const char* full_name = svga::ChipFullName(chip.ChipId);
  std::printf("\nChip family    => %s", chip.ChipFamilyName);
  std::printf("\nFull Name      => %s", full_name != nullptr ? full_name : "");
  std::printf("\nVersion number => %d", static_cast<int>(chip.ChipId));
  std::printf("\nSubversion nr  => %d", static_cast<int>(chip.ChipSubversion));
  std::printf("\nVesa string    => %s ", gs.oem_string);
  std::printf("\nVideo memory   => %d", static_cast<int>(chip.VideoMemoryKb));
}

void PrintFindings(int32_t memory_test_bytes) {
  // The windows are host addresses here; they print as the PC addresses they stand for.
  std::printf("\nWrite window location => 0x%X", svga::PcLinearAddress(gs.w_window));
  std::printf("\nRead  window location => 0x%X", svga::PcLinearAddress(gs.r_window));
  std::printf("\nBank granularity      => %d bytes", static_cast<int>(gs.bank_granularity));
  std::printf("\nBank size             => %d bytes", static_cast<int>(gs.bank_size));
  std::printf("\nDual banks            => %s", YesNo(gs.card_flags, svga::kCardDualBanks));
  std::printf("\nSeparate read&write   => %s", YesNo(gs.card_flags, svga::kCardSeparateReadWrite));
  // Division truncates toward zero: no wrap found (-1) prints as 0.
  std::printf("\n\nExtra mem test result => %d kB video mem\n",
              static_cast<int>(memory_test_bytes / 1024));
}

}  // namespace svgatest
