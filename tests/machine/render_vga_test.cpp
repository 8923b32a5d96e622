// Pictures of the VGA core's state: mode 13h programmed through the ports, video memory
// filled with a pattern, the expected frame computed from the pattern and the DAC.
#include <gtest/gtest.h>

#include "machine/render/renderer.h"
#include "machine/vga/standard_palette.h"
#include "tests/machine/vga_fixture.h"

namespace vpc::testing {
namespace {

uint8_t Pattern(uint32_t offset) { return uint8_t((offset * 7) ^ (offset >> 9)); }

class Mode13hPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pc.core.loadStandardMode(0x13));
    uint8_t* bytes = pc.video_memory.data();
    for (uint32_t offset = 0; offset < VgaMachine::kVideoMemoryBytes; ++offset)
      bytes[offset] = Pattern(offset);
    // The BIOS palette, through the DAC ports.
    pc.out(0x3C8, 0x00);
    for (const auto& entry : StandardDacTable()) {
      for (uint8_t component : entry) pc.out(0x3C9, component);
    }
  }

  Frame Render() {
    const VideoMemory& memory = pc.video_memory;
    return RenderFrame(pc.core.snapshot(), {memory.data(), memory.size()});
  }

  std::array<uint8_t, 3> Colour(uint32_t offset, uint8_t mask = 0xFF) const {
    const auto& entry = StandardDacTable()[Pattern(offset % VgaMachine::kVideoMemoryBytes) & mask];
    return {DacComponentTo8Bit(entry[0]), DacComponentTo8Bit(entry[1]),
            DacComponentTo8Bit(entry[2])};
  }

  void SetPanning(uint8_t ar13) {
    pc.in(0x3DA);
    pc.out(0x3C0, 0x33);
    pc.out(0x3C0, ar13);
  }

  // Compares the whole frame with `expected_offset(x, y)` and reports the first mismatch.
  template <typename OffsetOf>
  void ExpectPicture(const Frame& frame, OffsetOf expected_offset, uint8_t mask = 0xFF) {
    ASSERT_TRUE(frame.graphics);
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 200);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (frame.pixel(x, y) != Colour(expected_offset(x, y), mask)) {
          FAIL() << "pixel " << x << "," << y << " should show byte " << expected_offset(x, y);
        }
      }
    }
  }

  VgaMachine pc;
};

TEST_F(Mode13hPicture, ShowsVideoMemoryThroughTheDac) {
  ExpectPicture(Render(), [](int x, int y) { return uint32_t(y * 320 + x); });
}

TEST_F(Mode13hPicture, StartAddressCountsDoublewords) {
  pc.outIndexed(0x3D4, 0x0C, 0x01);
  pc.outIndexed(0x3D4, 0x0D, 0x02);  // 0102h x 4 bytes
  ExpectPicture(Render(), [](int x, int y) { return uint32_t(0x408 + y * 320 + x); });
}

TEST_F(Mode13hPicture, OffsetRegisterSetsTheLogicalWidth) {
  pc.outIndexed(0x3D4, 0x13, 0x50);  // 640 bytes per row
  ExpectPicture(Render(), [](int x, int y) { return uint32_t(y * 640 + x); });
}

TEST_F(Mode13hPicture, PanningShiftsByWholePixels) {
  SetPanning(0x04);
  ExpectPicture(Render(), [](int x, int y) { return uint32_t(y * 320 + x + 2); });
}

TEST_F(Mode13hPicture, LineCompareSplitsTheScreen) {
  pc.outIndexed(0x3D4, 0x0D, 0x50);  // top part starts at byte 140h
  pc.outIndexed(0x3D4, 0x18, 100);   // scan line 100: rows 0-50 on top
  pc.outIndexed(0x3D4, 0x07, 0x0F);  // line compare bit 8 clear
  pc.outIndexed(0x3D4, 0x09, 0x01);  // bit 9 clear, rows still doubled
  SetPanning(0x02);
  ExpectPicture(Render(), [](int x, int y) {
    return y <= 50 ? uint32_t(0x140 + y * 320 + x + 1) : uint32_t((y - 51) * 320 + x + 1);
  });
  // With AR10 bit 5 the bottom part is not panned.
  pc.in(0x3DA);
  pc.out(0x3C0, 0x30);
  pc.out(0x3C0, 0x61);
  ExpectPicture(Render(), [](int x, int y) {
    return y <= 50 ? uint32_t(0x140 + y * 320 + x + 1) : uint32_t((y - 51) * 320 + x);
  });
}

TEST_F(Mode13hPicture, DacMaskAndsThePixelBeforeTheLookUp) {
  pc.out(0x3C6, 0x3C);
  ExpectPicture(
      Render(), [](int x, int y) { return uint32_t(y * 320 + x); }, 0x3C);
}

TEST_F(Mode13hPicture, StartNearTheEndWrapsToTheBeginning) {
  // FFF0h doublewords: byte 3FFC0h, 64 bytes before the end of 256 KB.
  pc.outIndexed(0x3D4, 0x0C, 0xFF);
  pc.outIndexed(0x3D4, 0x0D, 0xF0);
  ExpectPicture(Render(), [](int x, int y) { return uint32_t(0x3FFC0 + y * 320 + x); });
}

TEST_F(Mode13hPicture, TextModeIsLeftToTheConsole) {
  ASSERT_TRUE(pc.core.loadStandardMode(0x03));
  EXPECT_FALSE(Render().graphics);
}

}  // namespace
}  // namespace vpc::testing
