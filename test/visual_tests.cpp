#include "test/visual_tests.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "svga/svga.h"
#include "test/console_dialogue.h"
#include "test/test_routines.h"

namespace svgatest {

using svga::gs;

namespace {

int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Bytes of a row to the read window's view of them, and back through the write window.
// Every bank call is a port access, after which the window fields are read afresh.
uint8_t ReadByteAt(int32_t offset) { return gs.r_window[offset - gs.r_win_start]; }
void WriteByteAt(int32_t offset, uint8_t value) { gs.w_window[offset - gs.w_win_start] = value; }

// One row of the horizontal mirror through the pixel routines, which map banks themselves.
void MirrorRowByPixels(int32_t y, int32_t width) {
  for (int32_t x = 0; x < width / 2; ++x) {
    const int32_t left = gs.routines.getPixel(x, y);
    const int32_t right = gs.routines.getPixel(width - 1 - x, y);
    gs.routines.putPixel(x, y, right);
    gs.routines.putPixel(width - 1 - x, y, left);
  }
}

}  // namespace

void BankFillTest() {
  // No granularity, no banks to step through: the loop would never reach the end.
  if (gs.bank_granularity > 0 && gs.bank_size > 0) {
    // A granule larger than the window (a broken mode description) is filled as far as
    // the window reaches.
    const int32_t fill_bytes = std::min(gs.bank_granularity, gs.bank_size);
    const int64_t screen_bytes = int64_t(gs.physx) * gs.physy;
    int32_t bank = 0;
    for (int64_t offset = 0; offset < screen_bytes; offset += gs.bank_granularity) {
      svga::setWriteBank(bank);
      std::memset(gs.w_window, static_cast<uint8_t>(bank + 1), static_cast<size_t>(fill_bytes));
      ReadKey();
      ++bank;
    }
  }
  ReadKey();
}

void DrawLineFan() {
  svga::ClearView(0);
  for (int32_t i = 0; i < kFanLines; ++i) {
    svga::DrawLine(i * gs.physx / kFanSpacing, 0, (i + kFanSpread) * gs.physx / kFanSpacing,
                   gs.physy - 1, i, svga::kLinePlain);
  }
}

void VerticalFlipTest() {
  const int32_t width = gs.physx;
  if (width <= 0) return;
  std::vector<uint8_t> row(static_cast<size_t>(width));
  // Rows are taken as physx bytes apart, as in a mode whose lines have no padding.
  for (int32_t y = 0; y < gs.physy / 2; ++y) {
    const int32_t top = y * width;
    svga::setReadBank(top >> gs.pow_adr_to_bank);
    for (int32_t x = 0; x < width; ++x) {
      if (top + x >= gs.r_win_end) svga::nextReadBank();
      row[x] = ReadByteAt(top + x);
    }
    const int32_t bottom = (gs.physy - y - 1) * width;
    svga::setBothBanks(bottom >> gs.pow_adr_to_bank);
    for (int32_t x = 0; x < width; ++x) {
      if (bottom + x >= gs.r_win_end) svga::nextBothBanks();
      const uint8_t lower = ReadByteAt(bottom + x);
      WriteByteAt(bottom + x, row[x]);
      row[x] = lower;
    }
    svga::setWriteBank(top >> gs.pow_adr_to_bank);
    for (int32_t x = 0; x < width; ++x) {
      if (top + x >= gs.w_win_end) svga::nextWriteBank();
      WriteByteAt(top + x, row[x]);
    }
  }
}

void HorizontalMirrorTest() {
  const int32_t width = gs.physx;
  const int32_t line_bytes = gs.logx;
  const int32_t bank_size = gs.bank_size;
  if (width <= 0 || line_bytes <= 0 || bank_size <= 0) return;
  const int64_t last_block = int64_t(gs.physy) * line_bytes / bank_size;
  for (int64_t block = 0; block <= last_block; ++block) {
    const int64_t block_start = block * bank_size;
    const int64_t block_end = block_start + bank_size;
    // The first row that starts in this block. Rows that start in the block before it
    // were mirrored there, the one across its end included; mapping the bank of a row
    // that starts in this block gives a window that reaches past the block's end.
    int64_t offset = (block_start + line_bytes - 1) / line_bytes * line_bytes;
    svga::setBothBanks(static_cast<int32_t>(offset >> gs.pow_adr_to_bank));
    // Whole rows below the block's end: swapped through the windows without a bank switch.
    while (offset + width - 1 < block_end) {
      const int32_t base = static_cast<int32_t>(offset) - gs.w_win_start;
      if (base < 0 || base + width > bank_size) {
        // Only a window geometry that does not fit its granularity gets here; the
        // window would end inside the row.
        MirrorRowByPixels(static_cast<int32_t>(offset / line_bytes), width);
      } else {
        for (int32_t x = 0; x < width / 2; ++x) {
          const uint8_t left = gs.r_window[base + x];
          const uint8_t right = gs.r_window[base + width - 1 - x];
          gs.w_window[base + x] = right;
          gs.w_window[base + width - 1 - x] = left;
        }
      }
      offset += line_bytes;
    }
    // The row across the block's end, pixel by pixel.
    if (block_end > offset) MirrorRowByPixels(static_cast<int32_t>(offset / line_bytes), width);
  }
}

void LogicalWidthTest() {
  const int32_t width =
      gs.logx >= kTestLogicalWidth ? gs.logx + kTestWidthIncrease : kTestLogicalWidth;
  SetTestLogicalWidth(width);
  // Four times the logical height: SetView keeps it to the logical screen.
  svga::SetView(0, 0, gs.logx - 1, Saturated(int64_t(gs.logy) * 4));
  svga::ClearView(2);
  svga::SetView(0, 0, gs.logx - 1, gs.logy - 1);
  svga::ClearView(1);
  // From here on the rectangles span the whole logical height; the part right of physx
  // keeps colour 1 and comes into sight when the display pans.
  gs.physy = gs.logy;
  svga::SetView(0, 0, gs.physx - 1, gs.physy - 1);
  svga::ClearView(0);
  for (int32_t i = 0; i < gs.physy / 2; i += 2) {
    svga::DrawRectangle(i, i, gs.physx - i - 1, gs.physy - i - 1, i / 2, svga::kLinePlain);
  }
}

void HorizontalPanningTest() {
  for (int32_t x = 0; x < gs.physx; ++x) {
    SetTestDisplayStart(x, 0);
    if (ReadKey() == kKeySkip) return;
  }
}

void VerticalPanningTest() {
  for (int32_t y = 0;; ++y) {
    SetTestDisplayStart(0, y);
    if (ReadKey() == kKeySkip) return;
  }
}

}  // namespace svgatest
