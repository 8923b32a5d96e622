// SetS8Mode's window analysis, its results, and the BIOS answers it must survive.
#include <gtest/gtest.h>

#include <string>

#include "display/set_mode_fixture.h"
#include "svga/banking/vesa_bank_routines.h"
#include "svga/modes/library_state.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/mode_services.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/platform/addresses.h"

namespace svga_test {
namespace {

using svga::gs;

// Feeds SetS8Mode different window descriptions, width answers and failures, and checks the state
// it leaves in gs and the calls it made to the BIOS. SetUp initialises the library against the
// fake's default mode. A test then edits that mode or adds others, because SetS8Mode asks the BIOS
// again when it runs. The fake records its calls, so a test can tell a mode that was refused
// beforehand from one that was set and then corrected.
class SetModeTest : public ModeSetTest {
 protected:
  void SetUp() override {
    ModeSetTest::SetUp();
    ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  }
  // Windows are compared as linear addresses, so segment A000 appears as A0000h.
  uint32_t WriteWindow() const { return svga::PcLinearAddress(gs.w_window); }
  uint32_t ReadWindow() const { return svga::PcLinearAddress(gs.r_window); }
};

struct WindowCase {
  const char* name;
  // Bit 0 is present, bit 1 readable and bit 2 writable: 07h is a read/write window, 03h
  // read-only, 05h write-only.
  uint8_t window_a, window_b;
  uint16_t segment_b;
  // In the cases below 10h goes with a second window, 20h is added when one reads and the other
  // writes, and 40h when A is the reader.
  uint32_t card_flags;  // bits 10h-40h
  uint32_t mode_flags;  // bit 10h
  // Where the windows lie in memory, which is separate from the routines that move them: in
  // ReadAndWriteReversed both addresses are A0000h but the routines differ.
  uint32_t write_window, read_window;
  svga::BankRoutine write_bank, read_bank, both_banks;
  const char* log;
};

class WindowAnalysisTest : public SetModeTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(WindowAnalysisTest, ChoosesWindowsFlagsAndBankRoutines) {
  const WindowCase& c = GetParam();
  mode().window_a = c.window_a;
  mode().window_b = c.window_b;
  mode().segment_b = c.segment_b;
  // The report starts after the mode has been edited and before the mode set, so the log begins
  // with this call.
  StartReport();
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_EQ(gs.card_flags & 0x70u, c.card_flags);
  EXPECT_EQ(gs.mode_flags & svga::kModeWindowInfoInconsistent, c.mode_flags);
  EXPECT_EQ(WriteWindow(), c.write_window);
  EXPECT_EQ(ReadWindow(), c.read_window);
  EXPECT_EQ(gs.writeBankPtr, c.write_bank);
  EXPECT_EQ(gs.readBankPtr, c.read_bank);
  EXPECT_EQ(gs.bothBankPtr, c.both_banks);
  // The text is anchored at both ends, so an extra or missing message in the window analysis makes
  // the search fail.
  EXPECT_NE(Logged().find(std::string("\nPow Adr To bank 16\n") + c.log +
                          "\nAfter the next keypress the mode will be set\n"),
            std::string::npos)
      << Logged();
}

// For ReadAndWriteReversed, A = 03h can only read and B = 05h can only write, which gives 10h +
// 20h + 40h = 70h with B's routine writing and A's reading. SecondReadOnly has a writable and
// readable A, but B = 03h still takes over the reading, so its flags are the 30h of the standard
// order.
INSTANTIATE_TEST_SUITE_P(
    Attributes, WindowAnalysisTest,
    testing::Values(WindowCase{"OneWindow", 0x07, 0x00, 0x0000, 0x00, 0, 0xA0000, 0xA0000,
                               svga::intWindowA, svga::intWindowA, svga::intWindowA,
                               "\nThe present BIOS/Graph card only support 1 video window. \n"},
                    WindowCase{"ReadAndWriteReversed", 0x03, 0x05, 0xA000, 0x70, 0, 0xA0000,
                               0xA0000, svga::intWindowB, svga::intWindowA, svga::intWindowAB,
                               "\nThere seems to be 2 Video windows present\n"
                               "\nOne read and one write, in reversed order\n"},
                    WindowCase{"ReadAndWriteStandard", 0x05, 0x03, 0xB000, 0x30, 0, 0xA0000,
                               0xB0000, svga::intWindowA, svga::intWindowB, svga::intWindowAB,
                               "\nThere seems to be 2 Video windows present\n"
                               "\nOne read and one write, in std order\n"},
                    WindowCase{
                        "TwoReadWrite", 0x07, 0x07, 0xB000, 0x10, 0, 0xA0000, 0xB0000,
                        svga::intWindowA, svga::intWindowB, svga::intWindowAB,
                        "\nThere seems to be 2 Video windows present\n\nTwo read/write windows\n"},
                    WindowCase{"SecondReadOnly", 0x07, 0x03, 0xB000, 0x30, 0, 0xA0000, 0xB0000,
                               svga::intWindowA, svga::intWindowB, svga::intWindowAB,
                               "\nThere seems to be 2 Video windows present\n"
                               "\nOne read and one write, in std order\n"
                               "\na bank 6, b bank 2, error ?? (WD90C31) \n"},
                    // The second window is not used, so reading moves with window A's routine.
                    WindowCase{"SecondInconsistent", 0x07, 0x01, 0xB000, 0x10,
                               svga::kModeWindowInfoInconsistent, 0xA0000, 0xA0000,
                               svga::intWindowA, svga::intWindowA, svga::intWindowA,
                               "\nThere seems to be 2 Video windows present\n"
                               "\n2 windows, A-read/write B-??? Incorrect info\n"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// With 4 KB steps and a 64 KB window, 65536 / 4096 = 16 banks fit one window and an address is
// shifted by 12 to get its bank. 1 MB holds 256 such steps, so the highest bank is 255. The cache
// page follows the window size and not the granularity.
TEST_F(SetModeTest, GranularityGivesBankGeometry) {
  mode().granularity_kb = 4;
  mode().window_size_kb = 64;
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_EQ(gs.bank_granularity, 4096);
  EXPECT_EQ(gs.bank_size, 65536);
  EXPECT_EQ(gs.bank_mask, 65535);
  EXPECT_EQ(gs.banks_per_window, 16);
  EXPECT_EQ(gs.pow_adr_to_bank, 12);
  EXPECT_EQ(gs.max_bank, 255);
  EXPECT_EQ(gs.cache_page_size, 65536);
  EXPECT_EQ(gs.cache_page_shift, 16);
}

TEST_F(SetModeTest, EstablishesTheModeAndItsServices) {
  bios().protected_mode_interface = true;
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_EQ(gs.cur_mode, 0x101);
  EXPECT_EQ(gs.graph_on, 1);
  EXPECT_EQ(gs.color_bits, 8);
  EXPECT_EQ(gs.bpr, 640);
  EXPECT_EQ(gs.logy, 1638);
  EXPECT_EQ(gs.page_size, 307200);
  EXPECT_EQ(gs.n_pages, 3);
  // Pages are 307200 bytes apart, so page 2 starts at 614400 and ends at 921600. A fourth would
  // end at 1228800, beyond 1 MB, and its start is left at 0.
  EXPECT_EQ(gs.page_start[2], 614400);
  EXPECT_EQ(gs.page_start[3], 0);
  EXPECT_EQ(gs.card_flags & (svga::kCardBiosText | svga::kCardLogicalWidth),
            svga::kCardBiosText | svga::kCardLogicalWidth);
  EXPECT_EQ(gs.mode_flags & (svga::kModePanning | svga::kModeFastBanking),
            svga::kModePanning | svga::kModeFastBanking);
  EXPECT_NE(gs.lib_flags & svga::kLibModeSet, 0u);
  EXPECT_EQ(gs.writeBankPtr, svga::vesaWindowA);
  // The table holds offsets counted from its own beginning, so the entry points are pm_code plus 6
  // and plus 12.
  EXPECT_EQ(gs.pm_set_window, gs.pm_code + 6);
  EXPECT_EQ(gs.pm_set_palette, gs.pm_code + 12);
  EXPECT_EQ(gs.routines.setLogicalWidth, svga::vesaSetLogicalWidth);
  EXPECT_EQ(gs.routines.setDisplayStart, svga::vesaSetDisplayStart);
  EXPECT_EQ(gs.routines.saveBanks, svga::saveBanksBanked);
  EXPECT_NE(gs.routines.setMode, nullptr);
  EXPECT_NE(gs.routines.putPixel, nullptr);
  EXPECT_NE(gs.routines.drawToImage, nullptr);
  // Closing an image target and returning to the screen are one and the same routine.
  EXPECT_EQ(gs.routines.closeImageTarget, gs.routines.drawToScreen);
  EXPECT_EQ(gs.screen_w_window, gs.w_window);
  EXPECT_EQ(gs.screen_bpr, 640);
  // 4F02h kept video memory; bank 0 was mapped for both windows afterwards.
  EXPECT_EQ(bios().callsOf(0x4F02).back().bx, 0x8101);
  EXPECT_EQ(gs.w_win_end, 65536);
}

TEST_F(SetModeTest, ResultsOfTheChecksBeforeTheModeSet) {
  bios().modes.push_back(FakeMode{.number = 0x110, .bits = 15});
  bios().modes.push_back(FakeMode{.number = 0x120, .attributes = 0x005F});  // no windows
  EXPECT_EQ(svga::SetS8Mode(0x1FF, 0), svga::kSetModeNotUsable);
  EXPECT_EQ(svga::SetS8Mode(0x110, 0), svga::kSetModeNot8Bit);
  EXPECT_EQ(svga::SetS8Mode(0x120, 0), svga::kSetModeNoWindows);
  // Checked before a failure is scripted: the three refusals above must not have reached 4F02h,
  // while the next call does.
  EXPECT_TRUE(bios().callsOf(0x4F02).empty());
  bios().set_mode_failures = 1;
  EXPECT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeFailed);
  // After a failed 4F02h the old mode can no longer be relied on, so both fields say that no mode
  // is set.
  EXPECT_EQ(gs.graph_on, -1);
  EXPECT_EQ(gs.cur_mode, -1);
}

TEST_F(SetModeTest, WithoutVesaOnlyTheMcgaModeCanBeSet) {
  // SetUp has already initialised the library; this reset takes it back, so that the first call
  // meets an uninitialised library.
  svga::ResetLibraryState();
  svga::AttachMachine(pc_.get());
  gs.lib_flags |= svga::kLibSkipBenchmark;
  EXPECT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeNotInitialised);
  // VESA has to disappear before InitGraphics runs, because that is where its absence is noticed.
  bios().present = false;
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  EXPECT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeNoVesa);
  ASSERT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeDone);
  EXPECT_EQ(gs.cur_mode, svga::kModeMcga);
  // 64 KB is all that mode 13h can reach through its window, so no banks are needed and both
  // dummyBank and saveBanksNone do.
  EXPECT_EQ(gs.vram_size, 65536);
  EXPECT_EQ(gs.writeBankPtr, svga::dummyBank);
  EXPECT_EQ(gs.routines.saveBanks, svga::saveBanksNone);
  EXPECT_EQ(gs.routines.setLogicalWidth, svga::mcgaSetLogicalWidth);
  EXPECT_EQ(WriteWindow(), 0xA0000u);
  // 0x449 is the BIOS data area byte that holds the current video mode.
  EXPECT_EQ(pc_->memory().readByte(0x449), 0x13);  // BIOS mode 13h
}

// Window descriptions that cannot be used: the mode is refused before it is set, and no
// bank arithmetic ever sees them.
struct BadWindow {
  const char* name;
  // The sizes are in KB here but logged in bytes, so 24 appears as 24576.
  uint16_t granularity_kb, window_size_kb, segment_a;
  const char* log;
};

class BadWindowTest : public SetModeTest, public testing::WithParamInterface<BadWindow> {};

TEST_P(BadWindowTest, RefusesTheModeWithoutSettingIt) {
  mode().granularity_kb = GetParam().granularity_kb;
  mode().window_size_kb = GetParam().window_size_kb;
  mode().segment_a = GetParam().segment_a;
  StartReport();
  EXPECT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeNoWindows);
  // No 4F02h call at all, which is stronger than the return value: the refusal came before the
  // screen was touched.
  EXPECT_TRUE(bios().callsOf(0x4F02).empty());
  EXPECT_NE(gs.mode_flags & svga::kModeWindowInfoInconsistent, 0u);
  EXPECT_EQ(gs.graph_on, -1);
  EXPECT_EQ(pc_->memory().readByte(0x449), 0x03);  // still in text mode
  EXPECT_NE(Logged().find(GetParam().log), std::string::npos) << Logged();
}

// Each case breaks one rule of the window arithmetic. 24 KB cannot be expressed as a shift, and a
// granularity of 64 KB over a window of 32 KB would give 32 / 64 = 0 banks per window. B8000h plus
// 64 KB ends at C8000h, past the video area's end at C0000h.
INSTANTIATE_TEST_SUITE_P(
    Answers, BadWindowTest,
    testing::Values(BadWindow{"ZeroGranularity", 0, 64, 0xA000,
                              "\nUnusable video window: granularity 0, size 65536\n"},
                    BadWindow{"ZeroSize", 64, 0, 0xA000,
                              "\nUnusable video window: granularity 65536, size 0\n"},
                    BadWindow{"GranularityNotAPowerOfTwo", 24, 64, 0xA000,
                              "\nUnusable video window: granularity 24576, size 65536\n"},
                    BadWindow{"GranularityAboveSize", 64, 32, 0xA000,
                              "\nUnusable video window: granularity 65536, size 32768\n"},
                    BadWindow{"SegmentZero", 64, 64, 0x0000,
                              "\nVideo window at adress 0 lies outside the video area\n"},
                    BadWindow{"PastTheVideoArea", 64, 64, 0xB800,
                              "\nVideo window at adress B8000 lies outside the video area\n"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Line length and the number of lines are derived from these two values, so a zero in either has
// to be caught before the mode set. The memory size is cleared after InitGraphics, which would
// otherwise be free to fill it in again.
TEST_F(SetModeTest, ModeWithoutSizeOrVideoMemoryIsNotUsable) {
  bios().modes.push_back(FakeMode{.number = 0x130, .width = 0});
  EXPECT_EQ(svga::SetS8Mode(0x130, 0), svga::kSetModeNotUsable);
  gs.total_vram = 0;
  EXPECT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeNotUsable);
  EXPECT_TRUE(bios().callsOf(0x4F02).empty());
}

// A scanline length read back outside 300..2048 is a BIOS error: the mode is set again and
// the screen's own width is used.
struct WidthAnswer {
  uint16_t reported;
  int32_t logx;
  // Number of 4F02h calls: 1 when the width is accepted, 2 when the mode has to be set again.
  size_t mode_sets;
};

class LogicalWidthTest : public SetModeTest, public testing::WithParamInterface<WidthAnswer> {};

TEST_P(LogicalWidthTest, TakesPlausibleWidthsOnly) {
  bios().reported_width = GetParam().reported;
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_EQ(gs.logx, GetParam().logx);
  EXPECT_EQ(gs.bpr, GetParam().logx);
  EXPECT_EQ(bios().callsOf(0x4F02).size(), GetParam().mode_sets);
}

// 2048 and 300 are the last accepted widths, 2049 and 299 the first rejected ones. 300 is taken
// even though it is narrower than the 640 pixel screen.
INSTANTIATE_TEST_SUITE_P(Answers, LogicalWidthTest,
                         testing::Values(WidthAnswer{4096, 640, 2}, WidthAnswer{2049, 640, 2},
                                         WidthAnswer{299, 640, 2}, WidthAnswer{2048, 2048, 1},
                                         WidthAnswer{300, 300, 1}, WidthAnswer{1024, 1024, 1}));

// The default mode is widened to 800 x 600 under its old number, so 1024 counts as a wider
// request. BL tells the two 4F06h calls apart: 0 sets the width passed in CX, 1 reads it back.
TEST_F(SetModeTest, AWiderRequestIsMadeBeforeReadingBack) {
  bios().modes.front().width = 800;
  bios().modes.front().height = 600;
  ASSERT_EQ(svga::SetS8Mode(0x101, 1024), svga::kSetModeDone);
  const auto calls = bios().callsOf(0x4F06);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].bx & 0xFF, 0);
  EXPECT_EQ(calls[0].cx, 1024);
  EXPECT_EQ(calls[1].bx & 0xFF, 1);
  EXPECT_EQ(gs.logx, 1024);
  // A width not above the screen's keeps the BIOS's.
  bios().calls.clear();
  ASSERT_EQ(svga::SetS8Mode(0x101, 800), svga::kSetModeDone);
  EXPECT_EQ(bios().callsOf(0x4F06).size(), 1u);
}

// The first mode has two windows and the second has one, while panning and logical width are
// answered with errors the second time. A flag still set afterwards could only be left over from
// the first mode.
TEST_F(SetModeTest, NextModeForgetsWhatThePreviousOneOffered) {
  bios().modes.push_back(FakeMode{.number = 0x103, .window_b = 0x07, .segment_b = 0xB000});
  ASSERT_EQ(svga::SetS8Mode(0x103, 0), svga::kSetModeDone);
  ASSERT_NE(gs.card_flags & svga::kCardDualBanks, 0u);
  bios().display_start_answer = 0x014F;
  bios().scanline_answer = 0x4F06;
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_EQ(gs.card_flags & (svga::kCardDualBanks | svga::kCardLogicalWidth), 0u);
  EXPECT_EQ(gs.mode_flags & svga::kModePanning, 0u);
  // With one window left, reading has to share the write routine again; a stale pointer would move
  // a window that this mode does not have.
  EXPECT_EQ(gs.readBankPtr, gs.writeBankPtr);
}

TEST_F(SetModeTest, AModeSetEndsDrawingIntoAnImage) {
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  // The flag is set by hand to stand for an image target that is still open when the mode changes.
  gs.lib_flags |= svga::kLibDrawToImage;
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_EQ(gs.lib_flags & svga::kLibDrawToImage, 0u);
  // DX is the window position in 4F05h, so the last bank call put the window back at bank 0.
  EXPECT_EQ(bios().callsOf(0x4F05).back().dx, 0);
}

TEST_F(SetModeTest, ProtectedModeTableWithOffsetsOutsideItIsNotUsed) {
  bios().protected_mode_interface = true;
  // The words are little-endian: 6, 40h and 8. The table is 9 bytes long, so 6 and 8 point inside
  // it and 40h = 64 does not. One bad offset is enough to reject the whole table, and banking
  // falls back to 4F05h.
  bios().pm_table = {6, 0, 0x40, 0, 8, 0, 0xC3, 0xC3, 0xC3};
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_EQ(gs.pm_code, nullptr);
  EXPECT_EQ(gs.writeBankPtr, svga::intWindowA);
  EXPECT_EQ(gs.mode_flags & svga::kModeFastBanking, 0u);
}

}  // namespace
}  // namespace svga_test
