// What the plain VGA's windows show: GR06 memory map select, Misc Output RAM enable.
#include <gtest/gtest.h>

#include "tests/machine/vga_fixture.h"

namespace vpc::testing {
namespace {

// One row of the window table: a GR06 value and the run of pages it should open. Page 24, for
// example, is A0000h + 24 * 1000h = B8000h.
struct MapCase {
  uint8_t gr06;
  int first_page;  // 4 KB pages from A0000h
  int pages;
};

class VgaWindowMapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(VgaWindowMapTest, MemoryMapSelectPicksTheWindow) {
  const MapCase c = GetParam();
  VgaMachine pc;
  // 63h has bit 1 set, which enables the RAM; with it clear no page would be mapped, whatever GR06
  // selects.
  pc.out(0x3C2, 0x63);
  pc.outIndexed(0x3CE, 0x06, c.gr06);
  const WindowMap& map = pc.memory.windowMap();
  for (int page = 0; page < kWindowPages; ++page) {
    const bool inside = page >= c.first_page && page < c.first_page + c.pages;
    // Offsets count from the window's own first page, not from A0000h: with GR06 = 0Eh, page 24
    // expects 0 and page 25 expects one page size.
    const int64_t expected =
        inside ? int64_t(page - c.first_page) * kWindowPageSize : kUnmappedPage;
    EXPECT_EQ(map.read_offset[page], expected) << "page " << page;
    EXPECT_EQ(map.write_offset[page], expected) << "page " << page;
  }
}

// Bits 2 and 3 go through all four values: 00h gives 0, 05h gives 1, 0Ah gives 2 and 0Eh gives 3.
// Bit 0 varies too and must not change the window.
INSTANTIATE_TEST_SUITE_P(Gr06Bits2And3, VgaWindowMapTest,
                         ::testing::Values(MapCase{0x00, 0, 32}, MapCase{0x05, 0, 16},
                                           MapCase{0x0A, 16, 8}, MapCase{0x0E, 24, 8}));

TEST(VgaWindowMap, RamDisableMapsNothingUntilEnabled) {
  VgaMachine pc;
  pc.out(0x3C2, 0x61);  // bit 1 clear
  pc.outIndexed(0x3CE, 0x06, 0x05);
  // A default-constructed WindowMap stands for the state with nothing mapped.
  EXPECT_EQ(pc.memory.windowMap(), WindowMap{});
  // GR06 is not written again, so the selection made while the RAM was off must have been kept.
  pc.out(0x3C2, 0x63);
  EXPECT_EQ(pc.memory.windowMap().write_offset[0], 0);
}

TEST(VgaWindowMap, Mode13hWritesLandLinearlyInVideoMemory) {
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x13));
  uint8_t* window = pc.memory.hostAddress(0xA0000, svga::MemoryAccess::write);
  ASSERT_NE(window, nullptr);
  window[0] = 0x11;
  // Offset 321 is row 1, column 1 at 320 bytes a row; FFFFh below is the last byte of the 64 KB
  // window.
  window[321] = 0x22;
  window[0xFFFF] = 0x33;
  // The bytes were stored through a raw host pointer, so synchronize() comes before they are read
  // back from video memory.
  pc.memory.synchronize();
  EXPECT_EQ(pc.video_memory.read(0), 0x11);
  EXPECT_EQ(pc.video_memory.read(321), 0x22);
  EXPECT_EQ(pc.video_memory.read(0xFFFF), 0x33);
}

TEST(VgaWindowMap, Mode03hTextLandsAtB8000hLinearly) {
  VgaMachine pc;
  ASSERT_TRUE(pc.core.loadStandardMode(0x03));
  uint8_t* text = pc.memory.hostAddress(0xB8000, svga::MemoryAccess::write);
  ASSERT_NE(text, nullptr);
  text[0] = 'A';
  text[1] = 0x07;
  pc.memory.synchronize();
  EXPECT_EQ(pc.video_memory.read(0), 'A');
  EXPECT_EQ(pc.video_memory.read(1), 0x07);
  EXPECT_EQ(pc.memory.windowMap().write_offset[0], kUnmappedPage);  // nothing at A0000h
}

}  // namespace
}  // namespace vpc::testing
