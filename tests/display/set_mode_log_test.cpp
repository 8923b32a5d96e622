// SetS8Mode's report log: the whole text of a plain mode set, and the entries of the
// protected-mode, linear framebuffer, safety banking and logical width branches.
#include <gtest/gtest.h>

#include <string>

#include "display/set_mode_fixture.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/platform/addresses.h"

namespace svga_test {
namespace {

using svga::gs;

// Checks the report text that SetS8Mode writes on its different branches, against a scripted BIOS.
// SetUp initialises the library first and starts the report last, so whatever InitGraphics does
// stays out of Logged(). A test then changes the fake mode, the BIOS answers or the library flags,
// calls SetS8Mode and searches the log, and looks at the flags and bank pointers in gs where text
// alone would not settle the outcome. Those changes must come before the call, because they decide
// which branch it takes.
class SetModeLogTest : public ModeSetTest {
 protected:
  void SetUp() override {
    ModeSetTest::SetUp();
    // A fatal failure here leaves SetUp before the report is started, and GoogleTest then skips
    // the test body.
    ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
    StartReport();
  }
  // Entries passed as one string must be adjacent in the log, so a match also shows that nothing
  // was logged between them.
  bool LoggedText(const std::string& text) const {
    return Logged().find(text) != std::string::npos;
  }
};

// The numbers fit 1 MB of video memory: 1048576 / 640 gives 1638 whole lines and 1048576 / 307200
// gives 3 full pages. Pages 1 and 2 start at 4b000h = 307200 and 96000h = 614400; a fourth page
// would not fit, so page 3 is logged as 0. Granularity 40 is hexadecimal for 64 KB, hence the
// shift of 16. Comparing for equality makes an added, dropped or reordered entry fail here.
TEST_F(SetModeLogTest, PlainModeSetLogsEveryStep) {
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_EQ(Logged(),
            "\n\nEntering function SetS8Mode()\n=======================================\n\n"
            "\nwinAAttributes 7 winBAttributes 0\n"
            "\nwinASegment a000 winBSegment 0\n"
            "\nwinGranularity 40 WinSize 40\n"
            "\nVideo window size 65536\n"
            "\nVideo window granularity 65536\n"
            "\nVideo window A at adress A0000\n"
            "\nPow Adr To bank 16\n"
            "\nThe present BIOS/Graph card only support 1 video window. \n"
            "\nAfter the next keypress the mode will be set\n"
            "\nMode set success\n"
            "\nVESA function 04f06h responds correctly\n"
            "\nActual logical width 640\n"
            "\nlogy -  1638\n"
            "\nDisplay panning support indicated \n"
            "\nSetting up RM interface \n"
            "\nBothBank ptr=aBankPtr \n"
            "\nRM interface installed \n"
            "\nSetting up SVGA256 color routine pointers \n"
            "\nSVGA256 color routine pointers installed\n"
            "\nset up view fit to physical screen OK\n"
            "\nset up RW bank 0 OK\n"
            "\nAbout to call routine to import colormap\n"
            "\nColormap installed\n"
            "\nFollowing mode parameters established : \n"
            "============================================\n"
            "\nphysx = 640   physy = 480   logx = 640   logy = 1638   bpr = 640  \n"
            "\nviewx1 = 0  viewy1 = 0  viewx2 = 639   viewy2 = 479\n"
            "\ncolor bits = 8  page_size = 307200  n_pages = 3 \n"
            "\npage 0 at 0  page 1 at 4b000  page 2 at 96000  page 3 at 0\n"
            "\nReturning Success Value from SetS8 routine\n");
}

TEST_F(SetModeLogTest, ColormapIsImportedOnlyTheFirstTime) {
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  // The report keeps growing across mode sets, so its length now is the offset at which the second
  // call's entries begin. Searching from 0 would find the entry of the first call.
  const size_t first = Logged().size();
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_EQ(Logged().find("\nAbout to call routine to import colormap\n", first),
            std::string::npos);
  EXPECT_STREQ(gs.current_palette_name, "PC_STD");
}

// In the window attributes bit 0 means present, bit 1 readable and bit 2 writable, so 07h twice
// makes two read/write windows. With the protected-mode interface the routine moving both is
// logged as setPMBank12, where the 4F05h path logs setIntBank12.
TEST_F(SetModeLogTest, ProtectedModeInterfaceWithTwoWindows) {
  mode().window_a = 0x07;
  mode().window_b = 0x07;
  mode().segment_b = 0xB000;
  bios().protected_mode_interface = true;
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_TRUE(
      LoggedText("\nThere seems to be 2 Video windows present\n"
                 "\nTwo read/write windows\n"
                 "\nAfter the next keypress the mode will be set\n"));
  EXPECT_TRUE(
      LoggedText("\nDisplay panning support indicated \n"
                 "\nMoving Bios PM code \n"
                 "\nBothBank ptr=setPMBank12\n"
                 "\nPM code all setup \n"
                 "\nSetting up SVGA256 color routine pointers \n"));
}

// Window A can only be read (03h) and window B only written (05h). They share segment A000 but
// still have a bank each, so the routine for both has to move the pair.
TEST_F(SetModeLogTest, RealModeInterfaceWithTwoWindows) {
  mode().window_a = 0x03;
  mode().window_b = 0x05;
  mode().segment_b = 0xA000;
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_TRUE(
      LoggedText("\nSetting up RM interface \n"
                 "\nBothBank ptr=setIntBank12 \n"
                 "\nRM interface installed \n"));
}

TEST_F(SetModeLogTest, LinearFramebufferThatCannotBeMappedFallsBackToTheWindow) {
  mode().attributes = 0x001F | 0x0080;
  mode().physical_base = 0xE0000000;
  gs.lib_flags |= svga::kLibUseLinearFramebuffer;
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_TRUE(
      LoggedText("\nPow Adr To bank 16\n"
                 "\nVESA supports linear framebuffer at adress E0000000 \n"
                 "\nThe present BIOS/Graph card only support 1 video window. \n"));
  EXPECT_FALSE(LoggedText("Remapped"));
  // The two flags differ in meaning: the mode flag keeps what the BIOS offered, the library flag
  // says that the framebuffer is mapped and in use. After a failed mapping the first stays set and
  // the second is clear.
  EXPECT_EQ(gs.lib_flags & svga::kLibLinearFramebuffer, 0u);
  EXPECT_NE(gs.mode_flags & svga::kModeLinearFramebuffer, 0u);
}

// A physical base of 0 would put the framebuffer over conventional memory, so the write window has
// to stay at A0000h although both the attributes and the library flag ask for linear access.
TEST_F(SetModeLogTest, FramebufferInTheFirstMegabyteIsNotBelieved) {
  mode().attributes = 0x001F | 0x0080;
  mode().physical_base = 0;
  gs.lib_flags |= svga::kLibUseLinearFramebuffer;
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_FALSE(LoggedText("Remapped"));
  EXPECT_EQ(gs.lib_flags & svga::kLibLinearFramebuffer, 0u);
  EXPECT_EQ(svga::PcLinearAddress(gs.w_window), 0xA0000u);
}

TEST_F(SetModeLogTest, SafetyBankingWhileTheCursorIsShown) {
  gs.lib_flags |= svga::kLibSafetyBanking | svga::kLibMouseShown;
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  // The adjacent entries show the order: the bank routines are chosen first and safety banking
  // comes after them.
  EXPECT_TRUE(LoggedText("\nRM interface installed \n\nInstalling safety banking \n"));
  EXPECT_EQ(gs.writeBankPtr, gs.bothBankPtr);
  EXPECT_EQ(gs.readBankPtr, gs.bothBankPtr);
}

struct WidthLog {
  const char* name;
  // AX as returned from 4F06h. AL = 4Fh means supported and AH = 0 success, so 014Fh is supported
  // but failed, and 4F06h is AX left unchanged by a BIOS without the function.
  uint16_t scanline_answer;
  // 0 forces no width: the Wider case has 0 here and still expects 1024 to be read back.
  uint16_t reported_width;
  int32_t requested;
  const char* text;
};

// SetModeLogTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SetModeWidthLogTest : public SetModeLogTest, public testing::WithParamInterface<WidthLog> {};

TEST_P(SetModeWidthLogTest, LogsTheWidthItSettledOn) {
  bios().scanline_answer = GetParam().scanline_answer;
  bios().reported_width = GetParam().reported_width;
  ASSERT_EQ(svga::SetS8Mode(0x101, GetParam().requested), svga::kSetModeDone);
  EXPECT_TRUE(LoggedText(std::string("\nMode set success\n") + GetParam().text)) << Logged();
}

// Wider asks for 1024 on a 640 pixel screen, which leaves 1048576 / 1024 = 1024 lines. Absurd gets
// 4096 read back and falls back to 640.
INSTANTIATE_TEST_SUITE_P(
    Answers, SetModeWidthLogTest,
    testing::Values(
        WidthLog{"Unsupported", 0x4F06, 0, 0,
                 "\nAttempt to read virtual width failed\n\nActual logical width 640\n"},
        WidthLog{"SupportedButFailed", 0x014F, 0, 0,
                 "\nActual logical width 640\n\nlogy -  1638\n"},
        WidthLog{"Wider", 0x004F, 0, 1024,
                 "\nCorrecting logical screen width\n\nVESA function 04f06h responds correctly\n"
                 "\nActual logical width 1024\n\nlogy -  1024\n"},
        WidthLog{"Absurd", 0x004F, 4096, 0,
                 "\n Wrong value 4096 returned from VESA function 04f06h \n"
                 "\nActual logical width 640\n"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(SetModeLogTest, ResettingAfterAnAbsurdWidthCanFail) {
  bios().reported_width = 4096;
  // The first 4F02h works, the reset fails.
  struct FailSecond : public vpc::ServiceExtension {
    FakeVesaBios& bios;
    int sets = 0;
    explicit FailSecond(FakeVesaBios& b) : bios(b) {}
    bool handle(vpc::CpuContext& cpu) override {
      // The count goes up for 4F02h calls alone, because && tests AX first. On the second one the
      // fake is told to fail once, and the call is then forwarded like any other.
      if ((cpu.regs.eax & 0xFFFF) == 0x4F02 && ++sets == 2) bios.set_mode_failures = 1;
      return bios.handle(cpu);
    }
  } wrapper(bios());
  pc_->videoBios().setVesaBios(&wrapper);
  // EXPECT rather than ASSERT, so that the next line runs even on a mismatch: the video BIOS holds
  // a pointer to the local wrapper, which must be replaced before the wrapper goes out of scope.
  EXPECT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeFailed);
  pc_->videoBios().setVesaBios(&bios());
  EXPECT_TRUE(
      LoggedText("\n Wrong value 4096 returned from VESA function 04f06h \n"
                 "\nResetting mode after 04F06h failure failed\n"));
  EXPECT_FALSE(LoggedText("Actual logical width"));
}

// A start position that reads back as 8 instead of 0 costs the mode its panning flag, but the mode
// set itself still succeeds.
TEST_F(SetModeLogTest, ReadStartOtherThanZeroMeansNoPanning) {
  bios().reported_start_x = 8;
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_TRUE(LoggedText("\nNo display panning support \n"));
  EXPECT_EQ(gs.mode_flags & svga::kModePanning, 0u);
}

TEST_F(SetModeLogTest, McgaModeNeedsNoVesa) {
  bios().present = false;
  ASSERT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeDone);
  // Position 0 pins these entries to the start of the log, so no window or VESA entry can come
  // before the dummy bank switches.
  EXPECT_EQ(
      Logged().find("\n\nEntering function SetS8Mode()\n=======================================\n\n"
                    "\nDummy bankswitches installed ( MCGA mode 13 ) \n"
                    "\nSetting up SVGA256 color routine pointers \n"),
      0u);
  EXPECT_TRUE(
      LoggedText("\nphysx = 320   physy = 200   logx = 320   logy = 200   bpr = 320  \n"
                 "\nviewx1 = 0  viewy1 = 0  viewx2 = 319   viewy2 = 199\n"
                 "\ncolor bits = 8  page_size = 64000  n_pages = 1 \n"
                 "\npage 0 at 0  page 1 at 0  page 2 at 0  page 3 at 0\n"));
}

}  // namespace
}  // namespace svga_test
