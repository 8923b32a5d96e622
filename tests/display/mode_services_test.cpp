// The mode services of the routine table and the standard-VGA CRTC routines, on the
// virtual PC with the scriptable VESA BIOS.
#include "svga/modes/mode_services.h"
#include "svga/chips/vga_crtc.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/set_mode_fixture.h"
#include "machine/cards/card.h"
#include "machine/vga/vga_core.h"
#include "svga/banking/bank_tracking.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/set_s8_mode.h"

namespace svga_test {
namespace {

using svga::gs;
using vpc::VgaUnit;

// Every test here starts in mode 0x101 with a 1024-pixel line. SetUp gives the mode its size
// before InitGraphics and SetS8Mode run, and clears the recorded BIOS calls last, so a test sees
// only the calls it causes itself. A fatal assertion in SetUp keeps the test body from running.
class ModeServicesTest : public ModeSetTest {
 protected:
  void SetUp() override {
    ModeSetTest::SetUp();
    mode().width = 1024;
    mode().height = 768;
    ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
    ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
    bios().calls.clear();
  }
  uint8_t Crtc(uint8_t index) const { return pc_->vga().reg(VgaUnit::crtc, index); }
  uint8_t Panning() const { return pc_->vga().reg(VgaUnit::attribute, 0x13); }
};

// x and y are the requested position and may be negative or beyond the logical screen; bios_x and
// bios_y are the wrapped position expected in CX and DX.
struct StartCase {
  int32_t x, y;
  uint16_t bios_x, bios_y;
  uint8_t panning;
};

class DisplayStartTest : public ModeServicesTest, public testing::WithParamInterface<StartCase> {};

// The position wraps as one linear offset, y * 1024 + x, modulo the 1048576 pixels of the logical
// screen, so a column overflow carries into the row. The panning register gets the low two bits of
// the wrapped column, while gs keeps the position as requested.
TEST_P(DisplayStartTest, WrapsOntoTheLogicalScreenThenPans) {
  const StartCase& c = GetParam();
  ASSERT_EQ(gs.logx, 1024);
  ASSERT_EQ(gs.logy, 1024);
  ASSERT_EQ(gs.routines.setDisplayStart(c.x, c.y), 0);
  const auto calls = bios().callsOf(0x4F07);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].bx, 0);
  EXPECT_EQ(calls[0].cx, c.bios_x);
  EXPECT_EQ(calls[0].dx, c.bios_y);
  EXPECT_EQ(Panning(), c.panning);
  EXPECT_EQ(gs.disp_x, c.x);
  EXPECT_EQ(gs.disp_y, c.y);
}

// For (-1, 0) the offset -1 wraps to 1048575, which is row 1023, column 1023, panning 3. For
// (-2049, 5) it is 5120 - 2049 = 3071, which is row 2, column 1023.
INSTANTIATE_TEST_SUITE_P(Positions, DisplayStartTest,
                         testing::Values(StartCase{0, 0, 0, 0, 0}, StartCase{3, 10, 3, 10, 3},
                                         StartCase{-1, 0, 1023, 1023, 3},
                                         StartCase{1024 + 5, 2, 5, 3, 1},
                                         StartCase{-2049, 5, 1023, 2, 3},
                                         StartCase{0, 1030, 0, 6, 0},
                                         StartCase{0, -3, 0, 1021, 0}));

TEST_F(ModeServicesTest, RefusedDisplayStartChangesNothing) {
  ASSERT_EQ(gs.routines.setDisplayStart(8, 8), 0);
  // In a VESA answer AL = 4Fh means the function is supported and a nonzero AH means the call
  // failed.
  bios().display_start_answer = 0x014F;
  EXPECT_EQ(gs.routines.setDisplayStart(3, 4), 1);
  EXPECT_EQ(gs.disp_x, 8);
  EXPECT_EQ(gs.disp_y, 8);
  // Column 3 would have panned by 3, so the 0 left from column 8 shows that panning is not written
  // after a refusal.
  EXPECT_EQ(Panning(), 0);
}

// The BIOS may round the width up, so gs follows the width it reports and not the one requested:
// 1200 becomes 1280, and logy becomes 1048576 / 1280 = 819. A refused call returns 1 and leaves
// the earlier width in place.
TEST_F(ModeServicesTest, LogicalWidthTakesTheBiosAnswer) {
  bios().reported_width = 1280;
  EXPECT_EQ(gs.routines.setLogicalWidth(1200), 0);
  EXPECT_EQ(bios().callsOf(0x4F06).front().cx, 1200);
  EXPECT_EQ(gs.logx, 1280);
  EXPECT_EQ(gs.bpr, 1280);
  EXPECT_EQ(gs.logy, 1048576 / 1280);
  EXPECT_EQ(gs.screen_bpr, 1024);  // the screen copies wait for the next mode set
  bios().scanline_answer = 0x014F;
  EXPECT_EQ(gs.routines.setLogicalWidth(1024), 1);
  EXPECT_EQ(gs.logx, 1280);
}

TEST_F(ModeServicesTest, RestoreBanksSwitchesOnlyWhatDiffers) {
  svga::setWriteBank(3);
  gs.routines.saveBanks(2);
  EXPECT_EQ(gs.saved_w_bank[2], 3);
  EXPECT_EQ(gs.saved_r_bank[2], 3);
  // The bank switch made by setWriteBank above must not count as one made by restoreBanks.
  bios().calls.clear();
  gs.routines.restoreBanks(2);
  EXPECT_TRUE(bios().callsOf(0x4F05).empty());
  svga::setWriteBank(7);
  bios().calls.clear();
  gs.routines.restoreBanks(2);
  const auto calls = bios().callsOf(0x4F05);
  ASSERT_EQ(calls.size(), 1u);  // one window: the read bank moved with the write bank
  EXPECT_EQ(calls[0].dx, 3);
  EXPECT_EQ(gs.r_bank, 3);
  gs.routines.saveBanks(10);  // out of range: ignored
  gs.routines.restoreBanks(-1);
}

// Only the bookkeeping changes: 1048576 / 2048 gives 512 rows. The empty call list relies on SetUp
// having cleared it.
TEST_F(ModeServicesTest, SetLogicalSizeTouchesNoHardware) {
  svga::SetLogicalSize(2048);
  EXPECT_EQ(gs.logx, 2048);
  EXPECT_EQ(gs.bpr, 2048);
  EXPECT_EQ(gs.logy, 512);
  EXPECT_TRUE(bios().calls.empty());
}

// In this mode only the existing width of 320 is accepted, and a refused 640 leaves logx alone.
// The display start stays at column 0, and the result is 17, the row passed in, where the VESA
// routine returns 0 for success.
TEST_F(ModeServicesTest, McgaServices) {
  ASSERT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeDone);
  EXPECT_EQ(gs.routines.setLogicalWidth(320), 0);
  EXPECT_EQ(gs.routines.setLogicalWidth(640), 1);
  EXPECT_EQ(gs.logx, 320);
  EXPECT_EQ(gs.routines.setDisplayStart(5, 17), 17);
  EXPECT_EQ(gs.disp_x, 0);
  gs.routines.saveBanks(1);
  EXPECT_EQ(gs.saved_w_bank[1], 0);
}

struct CrtcCase {
  const char* name;
  void (*routine)(uint32_t);
  uint32_t argument;
  uint8_t index;
  uint8_t value;
};

class CrtcRoutineTest : public ModeServicesTest, public testing::WithParamInterface<CrtcCase> {};

TEST_P(CrtcRoutineTest, WritesTheOffsetRegister) {
  GetParam().routine(GetParam().argument);
  EXPECT_EQ(Crtc(GetParam().index), GetParam().value);
}

// The routines divide the line length by 8 or by 4 and write the low eight bits. 1024 / 4 = 256
// does not fit and leaves 0x00, while 2040 / 8 = 255 is the largest value that does.
INSTANTIATE_TEST_SUITE_P(Offsets, CrtcRoutineTest,
                         testing::Values(CrtcCase{"K8of1024", svga::crtcOffsetK8, 1024, 0x13, 0x80},
                                         CrtcCase{"K4of1024", svga::crtcOffsetK4, 1024, 0x13, 0x00},
                                         CrtcCase{"K4of640", svga::crtcOffsetK4, 640, 0x13, 0xA0},
                                         CrtcCase{"K8of2040", svga::crtcOffsetK8, 2040, 0x13,
                                                  0xFF}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

struct StartAddressCase {
  void (*routine)(uint32_t);
  uint32_t offset;
  uint8_t high, low, panning;
};

class CrtcStartTest : public ModeServicesTest,
                      public testing::WithParamInterface<StartAddressCase> {};

TEST_P(CrtcStartTest, WritesStartAddressAndPanning) {
  const StartAddressCase& c = GetParam();
  c.routine(c.offset);
  EXPECT_EQ(Crtc(0x0C), c.high);
  EXPECT_EQ(Crtc(0x0D), c.low);
  EXPECT_EQ(Panning(), c.panning);
}

// crtcStart19 splits the offset into 16 address bits and 3 panning bits, crtcStart18 into 16 and
// 2. So 8191 gives 0x3FF with panning 7 or 0x7FF with panning 3, and 0x12345 shifted right by 2 is
// 0x48D1 with remainder 1.
INSTANTIATE_TEST_SUITE_P(
    Offsets, CrtcStartTest,
    testing::Values(StartAddressCase{svga::crtcStart19, 8191, 0x03, 0xFF, 7},
                    StartAddressCase{svga::crtcStart18, 8191, 0x07, 0xFF, 3},
                    StartAddressCase{svga::crtcStart19, 0x7FFF8, 0xFF, 0xFF, 0},
                    StartAddressCase{svga::crtcStart18, 0x12345, 0x48, 0xD1, 1}));

}  // namespace
}  // namespace svga_test
