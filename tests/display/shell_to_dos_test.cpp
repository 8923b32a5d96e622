// ShellToDos: the interpreter it runs, and the picture, palette, mode and view it comes
// back to.
#include "svga/shell/shell_to_dos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display/set_mode_fixture.h"
#include "svga/colour/dac.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/image/image_list.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/timer/retrace_timer.h"
#include "svga/view/view.h"

namespace svga_test {
namespace {

using svga::gs;

// Runs ShellToDos with a script that only leaves a file behind, so the existence of that file
// tells whether the interpreter ran. SetUp starts the library and installs the script; the tests
// then set a mode, alter the shared state in gs, call ShellToDos and check gs, the picture or the
// result code. Some put their own function in gs.routines.setMode, which ShellToDos calls on its
// way back, once the interpreter has finished.
class ShellToDosTest : public ModeSetTest {
 protected:
  void SetUp() override {
    ModeSetTest::SetUp();
    ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
    // A script that leaves a mark and sees what mode the screen is in while it runs.
    script_ = directory_.path() / "shell.sh";
    WriteFile(script_, "#!/bin/sh\necho ran > \"" + (directory_.path() / "mark").string() + "\"\n");
    std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
    svga::SetShellCommand(script_.c_str());
  }
  void TearDown() override {
    svga::SetShellCommand(nullptr);
    ModeSetTest::TearDown();
  }
  bool ShellRan() const { return std::filesystem::exists(directory_.path() / "mark"); }

  std::filesystem::path script_;
};

TEST_F(ShellToDosTest, ComesBackToTheSamePictureModeAndPalette) {
  ASSERT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeDone);
  for (int32_t y = 0; y < 200; ++y) {
    for (int32_t x = 0; x < 320; ++x) gs.routines.putPixel(x, y, (x * 7 + y) & 0xFF);
  }
  svga::SetColour(5, 200, 100, 50);
  // Copied by value: gs.current_palette is read again after the call, so a pointer kept here would
  // compare the palette with itself.
  const svga::Palette palette = *gs.current_palette;
  svga::SetView(10, 20, 300, 180);
  gs.lib_flags |= svga::kLibLineSkipFirst;
  const uint32_t flags = gs.lib_flags;

  ASSERT_EQ(svga::ShellToDos(), svga::kShellDone);
  EXPECT_TRUE(ShellRan());
  EXPECT_EQ(gs.image_list.count, 0);  // the picture's image is released again
  // The BIOS keeps the current video mode in the byte at 0x449; 0x13 is 320 by 200 in 256 colours.
  EXPECT_EQ(pc_->memory().readByte(0x449), 0x13);
  EXPECT_EQ(gs.lib_flags, flags);
  EXPECT_EQ(svga::CurrentView(), (svga::Box{10, 20, 300, 180}));
  // The samples stay inside the restored view. At x 10, y 20 the pattern gives 10 * 7 + 20 = 90.
  for (int32_t y = 20; y <= 180; y += 7) {
    for (int32_t x = 10; x <= 300; x += 3) {
      ASSERT_EQ(gs.routines.getPixel(x, y), (x * 7 + y) & 0xFF) << x << "," << y;
    }
  }
  EXPECT_EQ(std::memcmp(gs.current_palette, &palette, sizeof palette), 0);
  svga::Palette dac;
  svga::ReadDacPalette(&dac);
  // The DAC holds 6 bits per component.
  EXPECT_EQ(dac.entry[5].red >> 2, palette.entry[5].red >> 2);
  EXPECT_EQ(dac.entry[5].blue >> 2, palette.entry[5].blue >> 2);
}

TEST_F(ShellToDosTest, TheInterpreterRunsInTextMode) {
  ASSERT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeDone);
  // A set-mode routine that records the mode the screen was in when it was called.
  static int mode_while_away = -1;
  static vpc::VirtualPc* pc = nullptr;
  pc = pc_.get();
  gs.routines.setMode = [](int32_t mode, int32_t width) {
    // Read before the real mode set below changes the byte, so this is the mode left from the
    // interpreter's run. The initial -1 is no possible byte value, so the check also fails if this
    // routine is not called.
    mode_while_away = pc->memory().readByte(0x449);
    return svga::SetS8Mode(mode, width);
  };
  ASSERT_EQ(svga::ShellToDos(), svga::kShellDone);
  EXPECT_EQ(mode_while_away, 0x03);
}

TEST_F(ShellToDosTest, TheRetraceTimerStopsForTheShellAndStartsAgain) {
  ASSERT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeDone);
  ASSERT_EQ(gs.routines.startRetraceTimer(), svga::kTimerStarted);
  // Starts true, so the check below passes only if the routine ran and found the flag clear.
  static bool timer_while_away = true;
  gs.routines.setMode = [](int32_t mode, int32_t width) {
    timer_while_away = (gs.lib_flags & svga::kLibRetraceTimer) != 0;
    return svga::SetS8Mode(mode, width);
  };
  ASSERT_EQ(svga::ShellToDos(), svga::kShellDone);
  EXPECT_FALSE(timer_while_away);
  EXPECT_NE(gs.lib_flags & svga::kLibRetraceTimer, 0u);
  svga::StopRetraceTimer();
}

TEST_F(ShellToDosTest, Results) {
  EXPECT_EQ(svga::ShellToDos(), svga::kShellNoPalette);
  ASSERT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeDone);
  const int32_t mode = gs.cur_mode;
  gs.cur_mode = -1;
  EXPECT_EQ(svga::ShellToDos(), svga::kShellNoMode);
  gs.cur_mode = mode;
  // The cursor is flagged as shown while no image is listed for it; the call is refused and leaves
  // no image in the list.
  gs.lib_flags |= svga::kLibMouseShown;
  EXPECT_EQ(svga::ShellToDos(), svga::kShellCursorUnnamed);
  EXPECT_EQ(gs.image_list.count, 0);
  gs.lib_flags &= ~svga::kLibMouseShown;
  // This has to come before the failing mode set: that case runs the script, and its mark stays in
  // the directory.
  EXPECT_FALSE(ShellRan());

  const uint32_t flags = gs.lib_flags;
  // The mode set fails on the way back. By then the interpreter has run, yet the flags must be
  // restored and the list left empty.
  gs.routines.setMode = [](int32_t, int32_t) { return int32_t{5}; };
  EXPECT_EQ(svga::ShellToDos(), svga::kShellModeFailed);
  EXPECT_TRUE(ShellRan());
  EXPECT_EQ(gs.lib_flags, flags);
  EXPECT_EQ(gs.image_list.count, 0);
}

TEST_F(ShellToDosTest, ACursorWhoseImageIsListedDoesNotStopTheShell) {
  ASSERT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeDone);
  ASSERT_EQ(svga::CreateImage(8, 8, 8, "%MOUSEIM", nullptr), 0);
  gs.mouse_image = svga::GetImage("%MOUSEIM");
  gs.lib_flags |= svga::kLibMouseShown;
  EXPECT_EQ(svga::ShellToDos(), svga::kShellDone);
  EXPECT_TRUE(ShellRan());
  EXPECT_EQ(gs.image_list.count, 1);  // only the cursor's
  gs.lib_flags &= ~svga::kLibMouseShown;
  gs.mouse_image = nullptr;
}

TEST_F(ShellToDosTest, DrawingIntoAnImageIsResumedAfterwards) {
  ASSERT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeDone);
  gs.routines.putPixel(1, 1, 0x21);
  // 20 bytes precede the 8 by 8 pixels, so pixel (2, 2) is byte 20 + 2 * 8 + 2 = 38, which the
  // write after the shell must reach.
  std::vector<uint8_t> image(20 + 8 * 8, 0);
  image[0] = 7;
  image[2] = 7;
  image[4] = 8;
  auto* record = reinterpret_cast<svga::ImageRecord*>(image.data());
  ASSERT_EQ(gs.routines.drawToImage(record), 0);
  ASSERT_EQ(svga::ShellToDos(), svga::kShellDone);
  EXPECT_NE(gs.lib_flags & svga::kLibDrawToImage, 0u);
  EXPECT_EQ(gs.target_image, record);
  gs.routines.putPixel(2, 2, 0x42);
  EXPECT_EQ(image[20 + 2 * 8 + 2], 0x42);
  // The pixel plotted before the redirection shows that the screen's picture came back too, not
  // just the image target.
  ASSERT_EQ(gs.routines.drawToScreen(), 0);
  EXPECT_EQ(gs.routines.getPixel(1, 1), 0x21);
}

TEST(ShellCommandTest, DefaultsToTheUsersShell) {
  const char* saved = std::getenv("SHELL");
  // Copied, because the setenv and unsetenv calls below may change the text that getenv returned.
  const std::string kept = saved != nullptr ? saved : "";
  svga::SetShellCommand(nullptr);
  setenv("SHELL", "/bin/bash", 1);
  EXPECT_STREQ(svga::ShellCommand(), "/bin/bash");
  unsetenv("SHELL");
  EXPECT_STREQ(svga::ShellCommand(), "/bin/sh");
  svga::SetShellCommand("true");
  EXPECT_STREQ(svga::ShellCommand(), "true");
  // An empty command counts as none; SHELL is still unset here, so the fallback is /bin/sh.
  svga::SetShellCommand("");
  EXPECT_STREQ(svga::ShellCommand(), "/bin/sh");
  if (saved != nullptr) setenv("SHELL", kept.c_str(), 1);
}

}  // namespace
}  // namespace svga_test
