// The raster operations of the 8-bit routine set, in one place: what a routine does to the
// byte of a pixel, and how it positions the windows for that. A store only writes, so it
// needs the write window. An exclusive-or reads the byte back through the write window, so
// it keeps both windows on one bank: on a card with separate read and write banks at one
// address the byte read there comes from the read bank, which must then be the same.
#pragma once

#include <cstdint>

#include "svga/banking/bank_tracking.h"
#include "svga/core/graphics_state.h"

namespace svga {

struct StoreOp {
  static void apply(uint8_t* byte, uint8_t colour) { *byte = colour; }
  // The windows hold `offset` for this operation.
  static bool holds(int32_t offset) { return WriteWindowHolds(offset); }
  // Map the bank `bank` for this operation if it is not mapped yet.
  static void place(int32_t bank) {
    if (bank != gs.w_bank) setWriteBank(bank);
  }
  static void placeOffset(int32_t offset) { mapWriteAddr(offset); }
  static void nextWindow() { nextWriteWindow(); }
  static void prevWindow() { prevWriteWindow(); }
};

struct XorOp {
  static void apply(uint8_t* byte, uint8_t colour) { *byte = static_cast<uint8_t>(*byte ^ colour); }
  // Equal window starts: the same bank (or, in a memory image, the same "window").
  static bool holds(int32_t offset) {
    return WriteWindowHolds(offset) && gs.r_win_start == gs.w_win_start;
  }
  static void place(int32_t bank) {
    if (bank != gs.w_bank || bank != gs.r_bank) setBothBanks(bank);
  }
  static void placeOffset(int32_t offset) {
    if (!holds(offset)) setBothBanks(BankOfOffset(offset));
  }
  static void nextWindow() { nextBothWindows(); }
  static void prevWindow() { prevBothWindows(); }
};

}  // namespace svga
