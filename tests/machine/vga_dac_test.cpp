// The DAC through its ports: write and read sequences, auto-increment, wrap, mask, state;
// the 6-to-8-bit rule; the BIOS default table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "machine/render/renderer.h"
#include "machine/vga/standard_palette.h"
#include "tests/machine/vga_fixture.h"

namespace vpc::testing {
namespace {

using Rgb = std::array<uint8_t, 3>;

// The first two components are held back until the third arrives, so the entry still reads black
// after two writes. The second triple is sent without a new index: it reaches entry 0x11 only
// because the commit moved the address on.
TEST(VgaDac, WriteSequenceCommitsOnTheThirdComponentAndSteps) {
  VgaMachine pc;
  pc.out(0x3C8, 0x10);
  pc.out(0x3C9, 0x01);
  pc.out(0x3C9, 0x02);
  EXPECT_EQ(pc.core.dac().entry(0x10), (Rgb{0, 0, 0}));  // not yet complete
  pc.out(0x3C9, 0x03);
  EXPECT_EQ(pc.core.dac().entry(0x10), (Rgb{1, 2, 3}));
  EXPECT_EQ(pc.in(0x3C8), 0x11);
  pc.out(0x3C9, 0x3F);
  pc.out(0x3C9, 0x3F);
  pc.out(0x3C9, 0xFF);  // two high bits dropped
  EXPECT_EQ(pc.core.dac().entry(0x11), (Rgb{0x3F, 0x3F, 0x3F}));
}

// A new index drops the pending 5 and starts a fresh triple. If the old component survived, the
// next two writes would complete {5, 7, 8} and the 9 would be left over.
TEST(VgaDac, NewWriteIndexRestartsAtRed) {
  VgaMachine pc;
  pc.out(0x3C8, 0x20);
  pc.out(0x3C9, 0x05);  // abandoned after one component
  pc.out(0x3C8, 0x21);
  pc.out(0x3C9, 0x07);
  pc.out(0x3C9, 0x08);
  pc.out(0x3C9, 0x09);
  EXPECT_EQ(pc.core.dac().entry(0x20), (Rgb{0, 0, 0}));
  EXPECT_EQ(pc.core.dac().entry(0x21), (Rgb{7, 8, 9}));
}

TEST(VgaDac, ReadSequenceStepsAndWrapsAt255) {
  VgaMachine pc;
  pc.core.dac().setEntry(0xFF, {0x0A, 0x0B, 0x0C});
  pc.core.dac().setEntry(0x00, {0x1A, 0x1B, 0x1C});
  // One index serves six reads, which cross from entry 0xFF into 0x00. The 3 read at 3C7h marks
  // read mode; loading 3C8h turns it to 0 before any data moves.
  pc.out(0x3C7, 0xFF);
  EXPECT_EQ(pc.in(0x3C7), 0x03);
  const std::array<uint8_t, 6> expected = {0x0A, 0x0B, 0x0C, 0x1A, 0x1B, 0x1C};
  for (uint8_t value : expected) EXPECT_EQ(pc.in(0x3C9), value);
  pc.out(0x3C8, 0x00);
  EXPECT_EQ(pc.in(0x3C7), 0x00);
}

// Two triples take the address from 0xFF through 0x00 to 0x01, the value 3C8h must report at the
// end.
TEST(VgaDac, WriteWrapsFrom255To0) {
  VgaMachine pc;
  pc.out(0x3C8, 0xFF);
  for (uint8_t value : {1, 2, 3, 4, 5, 6}) pc.out(0x3C9, value);
  EXPECT_EQ(pc.core.dac().entry(0xFF), (Rgb{1, 2, 3}));
  EXPECT_EQ(pc.core.dac().entry(0x00), (Rgb{4, 5, 6}));
  EXPECT_EQ(pc.in(0x3C8), 0x01);
}

TEST(VgaDac, WholePaletteRoundTripsThroughThePorts) {
  VgaMachine pc;
  pc.out(0x3C8, 0x00);
  // Some values exceed six bits, so the read side masks its expectation: entry 100 writes 100, 25
  // and 155 and reads back 36, 25 and 27.
  for (int entry = 0; entry < 256; ++entry) {
    pc.out(0x3C9, uint8_t(entry));
    pc.out(0x3C9, uint8_t(entry >> 2));
    pc.out(0x3C9, uint8_t(255 - entry));
  }
  pc.out(0x3C7, 0x00);
  for (int entry = 0; entry < 256; ++entry) {
    EXPECT_EQ(pc.in(0x3C9), entry & 0x3F);
    EXPECT_EQ(pc.in(0x3C9), (entry >> 2) & 0x3F);
    EXPECT_EQ(pc.in(0x3C9), (255 - entry) & 0x3F);
  }
}

// One address register serves both directions: 3C7h and 3C8h load it (choosing read or
// write mode, which 3C7h reads back), every third data access moves it on, and 3C8h reads
// where it stands.
TEST(VgaDac, ReadAndWriteShareOneAddress) {
  struct Step {
    uint16_t port;
    bool write;
    uint8_t value;  // written, or expected when read
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // The first case shows that the address holds at 0x10 through two components and moves on the
  // third. The second shows that data writes leave read mode set. In the third, loading 3C8h after
  // one component restarts the triple, so 0x01 is read twice.
  const Case cases[] = {
      {"a colour read moves the address on",
       {{0x3C8, true, 0x10},
        {0x3C7, true, 0x10},
        {0x3C8, false, 0x10},
        {0x3C9, false, 0x01},
        {0x3C9, false, 0x02},
        {0x3C8, false, 0x10},
        {0x3C9, false, 0x03},
        {0x3C8, false, 0x11},
        {0x3C7, false, 0x03}}},
      {"data written after a read index goes to the read address",
       {{0x3C7, true, 0x20},
        {0x3C9, true, 0x07},
        {0x3C9, true, 0x08},
        {0x3C9, true, 0x09},
        {0x3C8, false, 0x21},
        {0x3C7, false, 0x03},
        {0x3C7, true, 0x20},
        {0x3C9, false, 0x07}}},
      {"a write index then reads from the same address",
       {{0x3C7, true, 0x10},
        {0x3C9, false, 0x01},
        {0x3C8, true, 0x10},
        {0x3C7, false, 0x00},
        {0x3C9, false, 0x01},
        {0x3C9, false, 0x02},
        {0x3C9, false, 0x03},
        {0x3C8, false, 0x11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new machine per case keeps the address, mode and half-finished triple of one case out of
    // the next.
    VgaMachine pc;
    pc.core.dac().setEntry(0x10, {0x01, 0x02, 0x03});
    for (size_t step = 0; step < c.steps.size(); ++step) {
      const Step& s = c.steps[step];
      if (s.write) {
        pc.out(s.port, s.value);
      } else {
        EXPECT_EQ(pc.in(s.port), s.value) << "step " << step;
      }
    }
  }
}

// The mask starts fully open, and a mode load must leave a program's own value in place.
TEST(VgaDac, MaskIsReadWriteAndSurvivesModeLoads) {
  VgaMachine pc;
  EXPECT_EQ(pc.in(0x3C6), 0xFF);
  pc.out(0x3C6, 0x0F);
  EXPECT_EQ(pc.in(0x3C6), 0x0F);
  pc.core.loadStandardMode(0x13);
  EXPECT_EQ(pc.in(0x3C6), 0x0F);
}

TEST(DacComponent, AllSixtyFourValuesSpanTheFullRange) {
  int previous = -1;
  // Starting at -1 lets the converted 0 pass the strictly rising check. The rounding check allows
  // one step either way: 21 scales to exactly 85, so 84 to 86 pass, and each of these shifts back
  // to 21.
  for (int value = 0; value < 64; ++value) {
    const int converted = DacComponentTo8Bit(uint8_t(value));
    EXPECT_GT(converted, previous) << value;
    EXPECT_LE(std::abs(converted - int(std::lround(value * 255.0 / 63.0))), 1) << value;
    // The top six bits give the component back.
    EXPECT_EQ(converted >> 2, value);
    previous = converted;
  }
  EXPECT_EQ(DacComponentTo8Bit(0), 0);
  EXPECT_EQ(DacComponentTo8Bit(63), 255);
  // Bits above the sixth must not leak into the result.
  EXPECT_EQ(DacComponentTo8Bit(0x40 | 0x01), DacComponentTo8Bit(0x01));
}

struct PaletteCase {
  int index;
  Rgb rgb;
};

class StandardDacTableTest : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(StandardDacTableTest, EntryHasTheBiosColour) {
  const PaletteCase c = GetParam();
  EXPECT_EQ(StandardDacTable()[c.index], c.rgb);
}

// The indexes sit at the seams of the table: the 16 text colours, the grey ramp from 16 to 31, and
// the colour wheels of 24 entries starting at 32, 56 and 80. Dimmer sets follow at 104 and 176,
// and black fills 248 to 255. Entry 6 has its green halved, which makes brown instead of dark
// yellow.
INSTANTIATE_TEST_SUITE_P(
    Landmarks, StandardDacTableTest,
    ::testing::Values(PaletteCase{0, {0x00, 0x00, 0x00}}, PaletteCase{1, {0x00, 0x00, 0x2A}},
                      PaletteCase{6, {0x2A, 0x15, 0x00}}, PaletteCase{15, {0x3F, 0x3F, 0x3F}},
                      PaletteCase{16, {0x00, 0x00, 0x00}}, PaletteCase{23, {0x18, 0x18, 0x18}},
                      PaletteCase{31, {0x3F, 0x3F, 0x3F}}, PaletteCase{32, {0x00, 0x00, 0x3F}},
                      PaletteCase{35, {0x2F, 0x00, 0x3F}}, PaletteCase{40, {0x3F, 0x00, 0x00}},
                      PaletteCase{44, {0x3F, 0x3F, 0x00}}, PaletteCase{48, {0x00, 0x3F, 0x00}},
                      PaletteCase{55, {0x00, 0x10, 0x3F}}, PaletteCase{56, {0x1F, 0x1F, 0x3F}},
                      PaletteCase{80, {0x2D, 0x2D, 0x3F}}, PaletteCase{104, {0x00, 0x00, 0x1C}},
                      PaletteCase{176, {0x00, 0x00, 0x10}}, PaletteCase{247, {0x0B, 0x0C, 0x10}},
                      PaletteCase{248, {0x00, 0x00, 0x00}}, PaletteCase{255, {0x00, 0x00, 0x00}}));

// The landmarks sample a few entries; this covers the rest for range, since the DAC holds six bits
// per component.
TEST(StandardDacTable, EveryComponentIsSixBits) {
  for (const Rgb& entry : StandardDacTable()) {
    for (uint8_t component : entry) EXPECT_LE(component, 0x3F);
  }
}

}  // namespace
}  // namespace vpc::testing
