// The part every chip set-up routine shares: which banking method was asked for, and
// installing the chosen arrangement of windows and bank routines.
//
// A set-up routine unlocks its chip, programs the chip's dual-bank enable for the method,
// picks one of its arrangements (rows of constant data) and installs it with the
// granularity its chip uses.
#pragma once

#include <cstdint>

#include "svga/core/graphics_state.h"

namespace svga {

// PC linear addresses of the windows the chips use.
inline constexpr uint32_t kWindowA0000 = 0xA0000;
inline constexpr uint32_t kWindowA8000 = 0xA8000;
inline constexpr int32_t kBank64K = 0x10000;
inline constexpr int32_t kBank32K = 0x8000;
inline constexpr int32_t kGranularity4K = 0x1000;
inline constexpr int32_t kGranularity16K = 0x4000;

// What ChipFlags byte 3 asks for. "Simplest possible" wins when both bits are set.
enum class BankingRequest { standard, attempt_64k, simplest };
BankingRequest RequestedBanking();

struct BankArrangement {
  BankRoutine write = nullptr;
  BankRoutine read = nullptr;
  BankRoutine both = nullptr;
  uint32_t window_flags = 0;  // ChipFlags byte 0: kChipDualBanks, kChipSeparateReadWrite
  int32_t bank_size = kBank64K;
  uint32_t read_window = kWindowA0000;  // the write window is always at A0000h
};

// One bank register for everything: one 64 KB window at A0000h.
inline constexpr BankArrangement SingleBank(BankRoutine routine) {
  return {routine, routine, routine, 0, kBank64K, kWindowA0000};
}

// Sets w_window, r_window, bank_size and bank_granularity, the three chip bank routines,
// and ChipFlags byte 0 (the window bits of an earlier set-up do not survive).
void InstallBankArrangement(const BankArrangement& arrangement, int32_t granularity_bytes);

}  // namespace svga
