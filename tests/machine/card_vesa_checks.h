// Checks shared by the per-family VESA BIOS tests: a pattern drawn through the windows the
// BIOS reports (banks chosen with 4F05h) must be the picture the renderer shows, and
// 4F07h must move that picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "vesa_fixture.h"

namespace vpc::testing {

// Pixel value of (x, y) in the pattern: changes along both axes and across every bank.
inline uint8_t PatternPixel(uint32_t x, uint32_t y) { return uint8_t(x * 3 + y * 7 + (y >> 3)); }

// What 4F01h says about the windows of `mode`.
struct ReportedWindows {
  uint8_t a_attributes = 0, b_attributes = 0;
  uint32_t granularity_bytes = 0, size_bytes = 0;
  uint16_t a_segment = 0, b_segment = 0;
};

inline ReportedWindows WindowsOf(VesaMachine& machine, uint16_t mode) {
  EXPECT_EQ(machine.call(0x4F01, 0, mode).ax, kVbeOk);
  return {machine.bufferByte(2),
          machine.bufferByte(3),
          uint32_t(machine.bufferWord(4)) * 1024,
          uint32_t(machine.bufferWord(6)) * 1024,
          machine.bufferWord(8),
          machine.bufferWord(10)};
}

// Writes `height` rows of `width` pixels (line length `line_bytes`) through the first
// writable window, moving its bank with 4F05h whenever the next byte lies outside it.
inline void DrawPatternThroughWindows(VesaMachine& machine, uint16_t mode, uint32_t width,
                                      uint32_t height, uint32_t line_bytes) {
  const ReportedWindows windows = WindowsOf(machine, mode);
  const bool a_writes = (windows.a_attributes & (kWindowExists | kWindowWritable)) ==
                        (kWindowExists | kWindowWritable);
  const int window = a_writes ? 0 : 1;
  const uint32_t segment = a_writes ? windows.a_segment : windows.b_segment;
  ASSERT_NE(windows.granularity_bytes, 0u);
  uint32_t window_start = 0;
  bool placed = false;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t offset = y * line_bytes + x;
      if (!placed || offset < window_start || offset >= window_start + windows.size_bytes) {
        const uint32_t bank = offset / windows.granularity_bytes;
        ASSERT_EQ(machine.setBank(window, uint16_t(bank)), kVbeOk);
        window_start = bank * windows.granularity_bytes;
        placed = true;
      }
      machine.writeWindow(segment * 16 + (offset - window_start), PatternPixel(x, y));
    }
  }
}

// The frame shows the pattern from row `first_row` on, at the sampled points.
inline void ExpectPatternOnScreen(VesaMachine& machine, uint32_t first_row) {
  const Frame frame = machine.pc->renderFrame();
  ASSERT_TRUE(frame.graphics);
  for (int y = 0; y < frame.height; y += 37) {
    for (int x = 0; x < frame.width; x += 29) {
      const uint8_t expected = PatternPixel(uint32_t(x), uint32_t(y) + first_row);
      ASSERT_EQ(frame.pixel(x, y), machine.colourOf(expected)) << "pixel " << x << "," << y;
    }
  }
}

// 4F02h of `mode`, the pattern through the BIOS's windows, the picture, then 4F07h to
// row `start_row` and the picture moved with it.
inline void CheckModePictureAndPanning(VesaMachine& machine, uint16_t mode, uint32_t width,
                                       uint32_t height, uint32_t start_row) {
  ASSERT_EQ(machine.setMode(mode), kVbeOk);
  // A palette without repeats, so that every pixel value shows as a colour of its own.
  for (int index = 0; index < 256; ++index) {
    machine.pc->vga().dac().setEntry(index, {uint8_t(index & 63), uint8_t(index >> 6), 0});
  }
  const Frame frame = machine.pc->renderFrame();
  ASSERT_EQ(frame.width, int(width));
  ASSERT_EQ(frame.height, int(height));
  DrawPatternThroughWindows(machine, mode, width, height + start_row, width);
  ExpectPatternOnScreen(machine, 0);
  ASSERT_EQ(machine.call(0x4F07, 0x00, 0, uint16_t(start_row)).ax, kVbeOk);
  const Vbe start = machine.call(0x4F07, 0x01);
  EXPECT_EQ(start.cx, 0);
  EXPECT_EQ(start.dx, start_row);
  ExpectPatternOnScreen(machine, start_row);
}

}  // namespace vpc::testing
