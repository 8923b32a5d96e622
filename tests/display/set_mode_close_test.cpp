// CloseGraphics: what it releases, the mode it goes back to, and what is left afterwards.
#include <gtest/gtest.h>

#include "display/set_mode_fixture.h"
#include "machine/dpmi/dpmi_host.h"
#include "machine/timer/pit.h"
#include "svga/colour/conversion_list.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/image/image_list.h"
#include "svga/modes/close_graphics.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/platform/dos_memory.h"
#include "svga/targets/screen_cache.h"
#include "svga/timer/pit_timer.h"
#include "svga/timer/retrace_timer.h"
#include "svga/timer/retrace_wait.h"

namespace svga_test {
namespace {

using svga::gs;
using CloseGraphicsTest = ModeSetTest;

TEST_F(CloseGraphicsTest, ReleasesEverythingAndRestoresTheStartMode) {
  // The fake BIOS gives no protected-mode table unless this is set, and pm_code is asserted
  // non-null below.
  bios().protected_mode_interface = true;
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  ASSERT_EQ(svga::enableCache(65536), svga::kCacheEnabled);
  // A divisor other than 65536 makes the timer's return to its full period visible after the
  // close.
  svga::SetTimerDivisor(1000);
  // These assertions show that each resource is really held; without them the checks for null and
  // zero after the close could pass with nothing released.
  ASSERT_NE(gs.pm_code, nullptr);
  ASSERT_GT(gs.locked_count, 0);
  ASSERT_GT(gs.palette_list.count, 0);
  ASSERT_EQ(svga::CreateImage(4, 4, 8, "%MOUSEBG", nullptr), 0);  // library images go too
  ASSERT_EQ(svga::CreateImage(4, 4, 24, "photo", nullptr), 0);
  // Points into the conversion list, so it has to become null when the list is freed.
  gs.current_conversion = svga::GetConversionTable("PC_STD", 0);
  ASSERT_NE(gs.current_conversion, nullptr);
  // Forgets the calls made so far, so that the single 4F02h counted below belongs to
  // CloseGraphics.
  bios().calls.clear();

  svga::CloseGraphics();
  EXPECT_EQ(gs.cur_mode, -1);
  EXPECT_EQ(gs.graph_on, -1);
  EXPECT_EQ(gs.xfer_buf_sel, 0);
  EXPECT_EQ(gs.locked_count, 0);
  EXPECT_EQ(gs.locked_list, nullptr);
  EXPECT_EQ(gs.cache_buf, nullptr);
  EXPECT_EQ(gs.lib_flags & svga::kLibCacheAllocated, 0u);
  EXPECT_EQ(gs.pm_code, nullptr);
  EXPECT_EQ(gs.palette_list.count, 0);
  EXPECT_EQ(gs.current_palette, nullptr);
  EXPECT_EQ(gs.image_list.entries, nullptr);
  EXPECT_EQ(gs.image_list.count, 0);
  EXPECT_EQ(gs.conversion_list.entries, nullptr);
  EXPECT_EQ(gs.current_conversion, nullptr);
  EXPECT_EQ(pc_->pit().reload(0), 65536u);
  ASSERT_EQ(bios().callsOf(0x4F02).size(), 1u);
  // Mode 3 is the start mode. The fake passes numbers below 100h on to the video BIOS, which is
  // why the mode byte at 449h in the BIOS data area changes too.
  EXPECT_EQ(bios().callsOf(0x4F02).front().bx, 3);
  EXPECT_EQ(pc_->memory().readByte(0x449), 0x03);
  // Initialised stays set: no second InitGraphics, and no mode without the transfer buffer.
  EXPECT_NE(gs.lib_flags & svga::kLibInitialised, 0u);
  EXPECT_EQ(svga::InitGraphics(), svga::kInitAlreadyDone);
  EXPECT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeNotInitialised);
  EXPECT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeNotInitialised);
}

TEST_F(CloseGraphicsTest, StopsTheRetraceTimer) {
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  ASSERT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeDone);
  EXPECT_EQ(gs.routines.waitRetrace, svga::WaitRetracePoll);
  // Started through the routine pointer, which the mode set must have filled in.
  ASSERT_EQ(gs.routines.startRetraceTimer(), svga::kTimerStarted);
  ASSERT_NE(gs.lib_flags & svga::kLibRetraceTimer, 0u);
  svga::CloseGraphics();
  EXPECT_EQ(gs.lib_flags & svga::kLibRetraceTimer, 0u);
  EXPECT_EQ(gs.routines.waitRetrace, svga::WaitRetracePoll);
  EXPECT_EQ(pc_->pit().reload(0), 65536u);
}

TEST_F(CloseGraphicsTest, TheTransferBufferGoesBackToDos) {
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  const uint16_t segment = gs.xfer_buf_seg;
  svga::CloseGraphics();
  uint16_t selector = 0, again = 0;
  // A new block can land on the old segment only if the transfer buffer was released. The block is
  // freed again at the end.
  ASSERT_EQ(svga::AllocDosMemory(4096, selector, again), 1);
  EXPECT_EQ(again, segment);
  svga::FreeDosMemory(selector);
}

TEST_F(CloseGraphicsTest, WithoutAModeSetTheScreenIsLeftAlone) {
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  // Drops the calls recorded during InitGraphics; only those of the close matter.
  bios().calls.clear();
  svga::CloseGraphics();
  EXPECT_TRUE(bios().callsOf(0x4F02).empty());
}

TEST_F(CloseGraphicsTest, WithoutVesaTextModeComesBack) {
  // With this off the fake returns with AX unchanged, so the text mode has to come back without
  // VESA.
  bios().present = false;
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  ASSERT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeDone);
  ASSERT_EQ(pc_->memory().readByte(0x449), 0x13);
  svga::CloseGraphics();
  EXPECT_EQ(pc_->memory().readByte(0x449), 0x03);
}

TEST_F(CloseGraphicsTest, StartModeRefusedByTheVesaBiosIsSetThroughTheBios) {
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  ASSERT_EQ(svga::SetS8Mode(svga::kModeMcga, 0), svga::kSetModeDone);
  // Armed after the mode set, so that the one failure is left for the close.
  bios().set_mode_failures = 1;
  bios().present = true;
  // The fake BIOS fails the next 4F02h only for its own modes; make the start mode one.
  gs.start_mode = 0x101;
  svga::CloseGraphics();
  // The result is text mode 3, although start_mode holds 101h: after the refusal the close falls
  // back to the plain BIOS mode.
  EXPECT_EQ(pc_->memory().readByte(0x449), 0x03);
}

TEST_F(CloseGraphicsTest, NothingHappensBeforeInitGraphics) {
  svga::SetTimerDivisor(1000);
  svga::CloseGraphics();
  // The divisor survives because CloseGraphics does nothing until the library is initialised; a
  // close that ran would have reset the timer.
  EXPECT_EQ(gs.timer_divisor, 1000);
  EXPECT_TRUE(bios().calls.empty());
}

}  // namespace
}  // namespace svga_test
