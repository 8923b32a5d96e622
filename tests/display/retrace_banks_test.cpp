// A drawing program in the main loop and retrace hooks that draw too, on a banked screen:
// with the tick keeping the banks (lib_flags bit 11) the program's picture comes out as it
// does without the timer, although ticks arrive between its bank switches and its pixels.
//
// The screen: mode 13h on the default Cirrus Logic card with its 4 KB bank register GR09
// unlocked, used as a 320 x 800 logical screen of 256000 bytes behind the 64 KB window.
#include <gtest/gtest.h>

#include <vector>

#include "machine/memory/video_memory.h"
#include "retrace_fixture.h"
#include "svga/banking/bank_tracking.h"
#include "svga/core/flags.h"
#include "svga/draw/svga256.h"
#include "svga/modes/mode_services.h"
#include "svga/platform/interrupts.h"
#include "svga/timer/retrace_hooks.h"
#include "svga/timer/retrace_wait.h"
#include "svga/view/view.h"

namespace svga_test {
namespace {

using svga::gs;

constexpr int32_t kWidth = 320;
constexpr int32_t kRows = 800;
// The program draws rows 0-789; the hooks draw in row 799.
constexpr int32_t kProgramRows = 790;
constexpr int32_t kHookRow = 799;

// GR09, as the chip's own bank routine writes it: index and data with interrupts held
// off, so that no interrupt-time bank switch gets between the two.
void CirrusBank(int32_t bank) {
  const bool were_enabled = svga::InterruptsEnabled();
  svga::DisableInterrupts();
  svga::OutByte(0x3CE, 0x09);
  svga::OutByte(0x3CF, static_cast<uint8_t>(bank));
  if (were_enabled) svga::EnableInterrupts();
}

uint8_t Pattern(int32_t y) { return static_cast<uint8_t>(y * 13 + 1); }

// What the hooks saw and did.
struct HookRecord {
  int runs = 0;
  int runs_over_another_bank = 0;  // the interrupted program had another bank mapped
};
HookRecord hook_record;

void DrawingHook() {
  ++hook_record.runs;
  if (gs.w_bank != svga::BankOfOffset(kHookRow * kWidth)) ++hook_record.runs_over_another_bank;
  for (int32_t x = 0; x < 16; ++x)
    gs.routines.putPixel(x, kHookRow, static_cast<uint8_t>(hook_record.runs));
}

class BankedDrawingTest : public RetraceTest {
 protected:
  void SetUp() override {
    RetraceTest::SetUp();
    hook_record = {};
    svga::OutByte(0x3C4, 0x06);
    svga::OutByte(0x3C5, 0x12);  // unlock the Cirrus extensions
    gs.w_window = pc_->hostAddress(0xA0000, svga::MemoryAccess::write);
    gs.r_window = pc_->hostAddress(0xA0000, svga::MemoryAccess::read);
    gs.screen_w_window = gs.w_window;
    gs.screen_r_window = gs.r_window;
    gs.bank_granularity = 4096;
    gs.pow_adr_to_bank = 12;
    gs.bank_size = gs.screen_bank_size = 65536;
    gs.bank_mask = gs.bank_size - 1;
    gs.banks_per_window = 16;
    gs.vram_size = kWidth * kRows;
    gs.logy = kRows;
    gs.max_bank = 255;
    gs.writeBankPtr = gs.readBankPtr = gs.bothBankPtr = CirrusBank;
    svga::InstallSvga256Routines();
    gs.routines.saveBanks = svga::saveBanksBanked;
    gs.routines.restoreBanks = svga::restoreBanksBanked;
    svga::SetView(0, 0, kWidth - 1, kRows - 1);
    svga::setBothBanks(0);
  }

  // Alternates between rows of the top and the bottom half, so that every row needs the
  // other bank. The virtual clock counts port accesses only: the time the processor spends
  // on a row is added by hand, and the ticks come in at the next port access, the bank
  // switch of the next row, before its pixels are written.
  void DrawProgram() {
    const int32_t half = kProgramRows / 2;
    for (int32_t y = 0; y < half; ++y) {
      for (int32_t row : {y, y + half}) {
        gs.routines.hLine(0, row, kWidth - 1, Pattern(row));
        pc_->clock().advance(kRowMicroseconds * 1000);
      }
    }
  }
  static constexpr uint64_t kRowMicroseconds = 700;

  // Video memory rows of the program that differ from the pattern.
  int wrongPixels() {
    pc_->memory().synchronize();
    const vpc::VideoMemory& memory = pc_->memory().videoMemory();
    int wrong = 0;
    for (int32_t y = 0; y < kProgramRows; ++y)
      for (int32_t x = 0; x < kWidth; ++x)
        wrong += memory.read(uint32_t(y * kWidth + x)) != Pattern(y);
    return wrong;
  }
  uint8_t videoByte(int32_t x, int32_t y) {
    pc_->memory().synchronize();
    return pc_->memory().videoMemory().read(uint32_t(y * kWidth + x));
  }
};

TEST_F(BankedDrawingTest, ProgramAloneDrawsThePattern) {
  DrawProgram();
  EXPECT_EQ(wrongPixels(), 0);
}

TEST_F(BankedDrawingTest, TickKeepsTheProgramsBanksAroundDrawingHooks) {
  ASSERT_EQ(svga::AddRetraceHook(DrawingHook), svga::kHookDone);
  gs.lib_flags |= svga::kLibTickSavesBanks;
  ASSERT_EQ(svga::StartRetraceTimer(), svga::kTimerStarted);
  const int runs_before = hook_record.runs;
  const int over_before = hook_record.runs_over_another_bank;
  DrawProgram();
  EXPECT_EQ(wrongPixels(), 0);
  // The ticks did come while the program drew, each over one of its banks.
  EXPECT_GE(hook_record.runs - runs_before, 20);
  EXPECT_EQ(hook_record.runs_over_another_bank - over_before, hook_record.runs - runs_before);
  // The hooks' own pixels are where they drew them, and the program's bank is mapped.
  EXPECT_EQ(videoByte(0, kHookRow), static_cast<uint8_t>(hook_record.runs));
  svga::StopRetraceTimer();
  svga::OutByte(0x3CE, 0x09);
  EXPECT_EQ(svga::InByte(0x3CF), gs.w_bank);
}

}  // namespace
}  // namespace svga_test
