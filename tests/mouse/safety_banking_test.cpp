// Safety banking against the interrupt-time redraw. With separate read and write windows
// apart, a step of both windows (nextBothBanks) books the new read bank before it switches
// the write window, and a redraw that comes right after that switch believes the read
// window already shows the new bank: it saves the picture under the cursor from the old
// one and later puts those wrong pixels back. Safety banking keeps both windows on one
// bank, so the step is one switch and the redraw never meets the windows half-moved.
#include <gtest/gtest.h>

#include "mouse/bank_switch_windows.h"
#include "mouse/mouse_fixture.h"
#include "svga/banking/bank_tracking.h"

namespace svga_test {
namespace {

using svga::gs;

constexpr int32_t kBank = 65536;
// The program copies 2 rows around the start of bank 1 to two banks further on (bank 2 to
// 3 at 640 bytes a row): both windows cross their bank boundary at the same byte.
constexpr int32_t kCopyFrom = kBank - 640;
constexpr int32_t kCopyBytes = 1280;
constexpr int32_t kCopyDistance = 2 * kBank;
constexpr int kCopies = 6;
// The cursor stays in bank 1 (rows 103-204), clear of the copied rows.
constexpr int32_t kCursorTop = 130;
constexpr int32_t kCursorRows = 50;

// One pass: byte by byte through the windows, mapping each window where it leaves its
// bank; when both leave together, as they do here, both step at once.
void CopyThroughTheWindows() {
  svga::mapReadAddr(kCopyFrom);
  svga::mapWriteAddr(kCopyFrom + kCopyDistance);
  for (int32_t i = 0; i < kCopyBytes; ++i) {
    const int32_t from = kCopyFrom + i, to = from + kCopyDistance;
    if (from >= gs.r_win_end && to >= gs.w_win_end) svga::nextBothBanks();
    if (from < gs.r_win_start || from >= gs.r_win_end) svga::mapReadAddr(from);
    const uint8_t value = gs.r_window[from - gs.r_win_start];
    if (to < gs.w_win_start || to >= gs.w_win_end) svga::mapWriteAddr(to);
    gs.w_window[to - gs.w_win_start] = value;
  }
}

struct SafetyCase {
  const char* name;
  const char* card;
};

class SafetyBankingTest : public MouseTest, public testing::WithParamInterface<SafetyCase> {
 protected:
  void Feed() {
    while (driver().queuedEvents() < 512) {
      ++path_;
      driver().moveTo(20 + (path_ * 5) % 280, kCursorTop + (path_ * 3) % kCursorRows);
    }
  }

  Picture Run(uint32_t lib_flags, bool with_mouse) {
    path_ = 0;
    Start({GetParam().name, GetParam().card, 0x101, lib_flags}, with_mouse);
    DrawPattern();
    if (with_mouse) {
      BankSwitchWindows::Install(*pc_);
      svga::MouseMoveTo(20, kCursorTop);
      svga::MouseShow();
    }
    for (int pass = 0; pass < kCopies; ++pass) {
      if (with_mouse) Feed();
      CopyThroughTheWindows();
    }
    if (with_mouse) svga::MouseHide();
    return Screen();
  }

  int32_t path_ = 0;
};

TEST_P(SafetyBankingTest, WithoutItTheRedrawCorruptsTheScreenWithItNothing) {
  const Picture expected = Run(0, false);

  const Picture unsafe = Run(0, true);
  ASSERT_NE(gs.readBankPtr, gs.writeBankPtr) << "the card must have separate windows";
  // The wrong pixels are where the cursor went: what its tile saved from the old bank.
  int64_t wrong = 0;
  for (size_t at = 0; at < unsafe.size(); ++at) {
    if (unsafe[at] == expected[at]) continue;
    ++wrong;
    const int64_t row = int64_t(at) / gs.physx;
    EXPECT_TRUE(row >= kCursorTop && row < kCursorTop + kCursorRows + 16) << "row " << row;
  }
  EXPECT_GT(wrong, 0) << "no corruption without safety banking";

  const Picture safe = Run(svga::kLibSafetyBanking, true);
  EXPECT_EQ(gs.readBankPtr, gs.writeBankPtr) << "safety banking moves both windows together";
  EXPECT_TRUE(safe == expected) << FirstDifference(safe, expected, gs.physx);
}

const SafetyCase kSeparateWindows[] = {
    {"separate_read_write", "vesa-separate-rw"},
    {"reversed_read_write", "vesa-reversed-rw"},
};

INSTANTIATE_TEST_SUITE_P(Cards, SafetyBankingTest, testing::ValuesIn(kSeparateWindows),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace svga_test
