// Bank tracking: the window fields and the hardware calls after each operation, for one
// window and for separate read and write windows, and the redirection into an image.
#include "svga/banking/bank_tracking.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "banking/fake_card.h"
#include "svga/core/graphics_state.h"

namespace draw_test {
namespace {

using svga::gs;

// 1 MB, 64 KB windows moved in 4 KB granules: a granule step and a window step differ.
constexpr CardShape Shape(WindowLayout layout) { return {1 << 20, 65536, 4096, layout}; }

// These four build the entries expected in the card's call log. With one window, a write move and
// a read move both appear as one_window; a call that moves both appears as both in either layout.
constexpr BankCall One(int32_t bank) { return {BankCallKind::one_window, bank}; }
constexpr BankCall Write(int32_t bank) { return {BankCallKind::write, bank}; }
constexpr BankCall Read(int32_t bank) { return {BankCallKind::read, bank}; }
constexpr BankCall Both(int32_t bank) { return {BankCallKind::both, bank}; }

// Checks that each window's start and end match its bank number. Bank 5 has to give start 20480
// and end 86016, the end being the first offset outside the window. The 4096 and 65536 repeat the
// numbers in Shape, so a change there has to be made here as well.
void ExpectFieldsFollowBanks() {
  EXPECT_EQ(gs.w_win_start, gs.w_bank * 4096);
  EXPECT_EQ(gs.w_win_end, gs.w_win_start + 65536);
  EXPECT_EQ(gs.r_win_start, gs.r_bank * 4096);
  EXPECT_EQ(gs.r_win_end, gs.r_win_start + 65536);
}

// One row of the table: the banks to start from, the operation, and the banks and hardware calls
// it has to leave behind.
struct TrackingCase {
  // Becomes part of the test's name, so GoogleTest needs it unique within the table and made of
  // letters and digits.
  std::string name;
  WindowLayout layout;
  int32_t write_bank;  // before the operation
  // Applied only with separate windows. With one window the read bank follows the write bank, so
  // those rows give the same number twice.
  int32_t read_bank;
  std::function<void()> operation;
  int32_t expected_write_bank;
  int32_t expected_read_bank;
  // Compared as a whole, so order and count matter as well as the banks. An empty list demands
  // that the hardware is left alone.
  std::vector<BankCall> expected_calls;
};

// Holds no state: each test body builds its own card.
class BankTrackingTable : public ::testing::TestWithParam<TrackingCase> {};

// Brings the windows to the row's starting banks, runs the one operation, then compares the bank
// numbers, the window bounds derived from them and the log of hardware calls.
TEST_P(BankTrackingTable, MovesTheFieldsAndCallsTheHardware) {
  const TrackingCase& c = GetParam();
  FakeCard card(Shape(c.layout));
  card.Install(1024);
  svga::setWriteBank(c.write_bank);
  // With one window this call would move the write bank as well and undo the line above.
  if (c.layout == WindowLayout::separate) svga::setReadBank(c.read_bank);
  // The moves that set up the starting banks are logged too; without this they would stand in
  // front of the expected calls.
  card.calls.clear();

  c.operation();

  EXPECT_EQ(gs.w_bank, c.expected_write_bank);
  EXPECT_EQ(gs.r_bank, c.expected_read_bank);
  // The bank numbers alone could be right while a window start or end was left at its old value.
  ExpectFieldsFollowBanks();
  EXPECT_EQ(card.calls, c.expected_calls);
  EXPECT_EQ(card.refused_banks, 0);
}

const WindowLayout kOne = WindowLayout::single;
const WindowLayout kTwo = WindowLayout::separate;

// A bank step adds 1 and a window step adds 65536 / 4096 = 16, so bank 2 goes to 3 or to 18.
// Mapping moves a window only when the offset lies outside it: from bank 0, 65535 needs no call
// and 65536 needs bank 16. Stepping both windows takes one call when their banks are equal, and a
// write call followed by a read call when they differ. In the last row 70000 would by itself give
// bank 17, but the read window at bank 16 already shows it, so the write window joins that bank.
INSTANTIATE_TEST_SUITE_P(
    Operations, BankTrackingTable,
    ::testing::Values(
        // One window: the read fields follow every move of the write fields and back.
        TrackingCase{"OneSetWrite", kOne, 0, 0, [] { svga::setWriteBank(5); }, 5, 5, {One(5)}},
        TrackingCase{"OneSetRead", kOne, 0, 0, [] { svga::setReadBank(7); }, 7, 7, {One(7)}},
        TrackingCase{"OneSetBoth", kOne, 0, 0, [] { svga::setBothBanks(3); }, 3, 3, {Both(3)}},
        TrackingCase{"OneNextWriteBank", kOne, 2, 2, [] { svga::nextWriteBank(); }, 3, 3, {One(3)}},
        TrackingCase{"OnePrevReadBank", kOne, 2, 2, [] { svga::prevReadBank(); }, 1, 1, {One(1)}},
        TrackingCase{
            "OneNextWriteWindow", kOne, 2, 2, [] { svga::nextWriteWindow(); }, 18, 18, {One(18)}},
        TrackingCase{
            "OnePrevReadWindow", kOne, 18, 18, [] { svga::prevReadWindow(); }, 2, 2, {One(2)}},
        TrackingCase{
            "OneNextBothBanks", kOne, 2, 2, [] { svga::nextBothBanks(); }, 3, 3, {Both(3)}},
        TrackingCase{
            "OnePrevBothWindows", kOne, 20, 20, [] { svga::prevBothWindows(); }, 4, 4, {Both(4)}},
        TrackingCase{"OneMapWriteAtWindowEnd",
                     kOne,
                     0,
                     0,
                     [] { svga::mapWriteAddr(65536); },
                     16,
                     16,
                     {One(16)}},
        TrackingCase{
            "OneMapWriteLastByte", kOne, 0, 0, [] { svga::mapWriteAddr(65535); }, 0, 0, {}},
        TrackingCase{"OneMapReadInside", kOne, 1, 1, [] { svga::mapReadAddr(4096 + 5); }, 1, 1, {}},
        TrackingCase{
            "OneMapReadBelow", kOne, 1, 1, [] { svga::mapReadAddr(4095); }, 0, 0, {One(0)}},
        // With one window, mapBothAddr switches the hardware once.
        TrackingCase{"OneMapBothAtWindowEnd",
                     kOne,
                     0,
                     0,
                     [] { svga::mapBothAddr(65536); },
                     16,
                     16,
                     {One(16)}},
        // Two windows: each moves alone unless told to move both.
        TrackingCase{"TwoSetWrite", kTwo, 0, 0, [] { svga::setWriteBank(5); }, 5, 0, {Write(5)}},
        TrackingCase{"TwoSetRead", kTwo, 0, 0, [] { svga::setReadBank(7); }, 0, 7, {Read(7)}},
        TrackingCase{"TwoSetBoth", kTwo, 1, 2, [] { svga::setBothBanks(3); }, 3, 3, {Both(3)}},
        TrackingCase{
            "TwoNextReadBank", kTwo, 4, 9, [] { svga::nextReadBank(); }, 4, 10, {Read(10)}},
        TrackingCase{
            "TwoPrevWriteWindow", kTwo, 20, 9, [] { svga::prevWriteWindow(); }, 4, 9, {Write(4)}},
        TrackingCase{
            "TwoNextBothTogether", kTwo, 2, 2, [] { svga::nextBothBanks(); }, 3, 3, {Both(3)}},
        TrackingCase{"TwoNextBothApart",
                     kTwo,
                     2,
                     5,
                     [] { svga::nextBothBanks(); },
                     3,
                     6,
                     {Write(3), Read(6)}},
        TrackingCase{"TwoPrevBothApart",
                     kTwo,
                     2,
                     5,
                     [] { svga::prevBothBanks(); },
                     1,
                     4,
                     {Write(1), Read(4)}},
        TrackingCase{"TwoNextBothWindowsApart",
                     kTwo,
                     0,
                     16,
                     [] { svga::nextBothWindows(); },
                     16,
                     32,
                     {Write(16), Read(32)}},
        TrackingCase{"TwoPrevBothWindowsTogether",
                     kTwo,
                     20,
                     20,
                     [] { svga::prevBothWindows(); },
                     4,
                     4,
                     {Both(4)}},
        TrackingCase{"TwoMapWriteAtWindowEnd",
                     kTwo,
                     0,
                     0,
                     [] { svga::mapWriteAddr(65536); },
                     16,
                     0,
                     {Write(16)}},
        TrackingCase{"TwoMapReadAtWindowEnd",
                     kTwo,
                     0,
                     0,
                     [] { svga::mapReadAddr(65536); },
                     0,
                     16,
                     {Read(16)}},
        // The window end itself lies outside the window.
        TrackingCase{"TwoMapBothAtReadEnd",
                     kTwo,
                     0,
                     0,
                     [] { svga::mapBothAddr(65536); },
                     16,
                     16,
                     {Read(16), Write(16)}},
        TrackingCase{"TwoMapBothReadMovesOnly",
                     kTwo,
                     0,
                     16,
                     [] { svga::mapBothAddr(100); },
                     0,
                     0,
                     {Read(0)}},
        TrackingCase{"TwoMapBothWriteJoinsRead",
                     kTwo,
                     0,
                     16,
                     [] { svga::mapBothAddr(70000); },
                     16,
                     16,
                     {Write(16)}}),
    [](const ::testing::TestParamInfo<TrackingCase>& case_info) { return case_info.param.name; });

// Compares the read fields directly with the write fields, without computing them from the bank:
// after bank 5 both windows have to start at 20480.
TEST(BankTracking, OneWindowKeepsReadFieldsEqualToWriteFields) {
  FakeCard card(Shape(WindowLayout::single));
  card.Install(1024);
  svga::setWriteBank(5);
  EXPECT_EQ(gs.r_bank, 5);
  EXPECT_EQ(gs.r_win_start, gs.w_win_start);
  EXPECT_EQ(gs.r_win_end, gs.w_win_end);
}

// Offset 100 lies between -4096 and 61439, so a check of the window's bounds alone would keep bank
// -1. The test demands that a negative window start forces a remap, here to bank 0 with one write
// call.
TEST(BankTracking, ABankSteppedBelowZeroIsRemappedWhateverTheOffset) {
  FakeCard card(Shape(WindowLayout::separate));
  card.Install(1024);
  svga::prevWriteBank();  // bank -1: the window would show -4096..61439
  // An assertion that stops the test: unless the window really starts below zero, the remap that
  // follows would prove nothing.
  ASSERT_EQ(gs.w_win_start, -4096);
  card.calls.clear();
  svga::mapWriteAddr(100);
  EXPECT_EQ(gs.w_bank, 0);
  EXPECT_EQ(card.calls, (std::vector<BankCall>{Write(0)}));
}

// The tracking has to work with no hardware routine to call: bank 3 plus a window step of 16 gives
// 19 in both fields.
TEST(BankTracking, WithoutBankRoutinesOnlyTheFieldsMove) {
  FakeCard card(Shape(WindowLayout::single));
  card.Install(1024);
  // Cleared after Install, so nothing that it puts into these pointers remains.
  gs.writeBankPtr = gs.readBankPtr = gs.bothBankPtr = nullptr;
  svga::setWriteBank(3);
  svga::nextBothWindows();
  EXPECT_EQ(gs.w_bank, 19);
  EXPECT_EQ(gs.r_bank, 19);
  // The log was not cleared in this test, so a call logged during Install would fail it too.
  EXPECT_TRUE(card.calls.empty());
}

// While drawing goes into an image the operations return their argument and change
// nothing, whatever the window layout.
struct RedirectedCase {
  std::string name;
  std::function<int32_t()> operation;  // returns the operation's result, or the argument
  // For the step operations, whose wrappers return a constant 0, this is 0 as well. The comparison
  // then holds by itself, and the field and call checks do the testing.
  int32_t argument;
};

class RedirectedTable : public ::testing::TestWithParam<RedirectedCase> {};

// Takes the state after the redirection is switched on, runs the operation and compares the bank
// fields with that copy, once for each layout on a new card.
TEST_P(RedirectedTable, ChangesNothing) {
  for (const WindowLayout layout : {WindowLayout::single, WindowLayout::separate}) {
    FakeCard card(Shape(layout));
    card.Install(1024);
    // A starting bank other than 0 lets a reset to 0 show up as a change, just as a step would.
    svga::setWriteBank(2);
    // Different from the write bank, so a operation that copied one window's bank to the other
    // would be noticed.
    if (layout == WindowLayout::separate) svga::setReadBank(7);
    card.calls.clear();
    // Has to come after the starting banks are set: with this flag on, setWriteBank and
    // setReadBank would leave the banks where they were.
    gs.lib_flags |= svga::kLibDrawToImage;
    // A copy of the whole state, so later changes to gs do not reach it.
    const svga::GraphicsState before = gs;

    EXPECT_EQ(GetParam().operation(), GetParam().argument);

    EXPECT_EQ(gs.w_bank, before.w_bank);
    EXPECT_EQ(gs.r_bank, before.r_bank);
    EXPECT_EQ(gs.w_win_start, before.w_win_start);
    EXPECT_EQ(gs.w_win_end, before.w_win_end);
    EXPECT_EQ(gs.r_win_start, before.r_win_start);
    EXPECT_EQ(gs.r_win_end, before.r_win_end);
    // The fields could stay put while the hardware was switched all the same; the empty log rules
    // that out.
    EXPECT_TRUE(card.calls.empty());
  }
}

// The arguments are chosen so that each operation would have to move something without the
// redirection. Bank 9 is neither 2 nor 7, and offset 300000 lies beyond both starting windows,
// which end at 73728 for bank 2 and 94208 for bank 7.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, RedirectedTable,
    ::testing::Values(RedirectedCase{"SetWrite", [] { return svga::setWriteBank(9); }, 9},
                      RedirectedCase{"SetRead", [] { return svga::setReadBank(9); }, 9},
                      RedirectedCase{"SetBoth", [] { return svga::setBothBanks(9); }, 9},
                      RedirectedCase{"MapWrite", [] { return svga::mapWriteAddr(300000); }, 300000},
                      RedirectedCase{"MapRead", [] { return svga::mapReadAddr(300000); }, 300000},
                      RedirectedCase{"MapBoth", [] { return svga::mapBothAddr(300000); }, 300000},
                      RedirectedCase{"NextWriteBank",
                                     [] {
                                       svga::nextWriteBank();
                                       return 0;
                                     },
                                     0},
                      RedirectedCase{"PrevWriteBank",
                                     [] {
                                       svga::prevWriteBank();
                                       return 0;
                                     },
                                     0},
                      RedirectedCase{"NextReadBank",
                                     [] {
                                       svga::nextReadBank();
                                       return 0;
                                     },
                                     0},
                      RedirectedCase{"PrevReadBank",
                                     [] {
                                       svga::prevReadBank();
                                       return 0;
                                     },
                                     0},
                      RedirectedCase{"NextBothBanks",
                                     [] {
                                       // In the separate layout the banks are 2 and 7, so an
                                       // unredirected step would log a write call and a read call;
                                       // both have to be absent.
                                       svga::nextBothBanks();
                                       return 0;
                                     },
                                     0},
                      RedirectedCase{"PrevBothBanks",
                                     [] {
                                       svga::prevBothBanks();
                                       return 0;
                                     },
                                     0},
                      RedirectedCase{"NextWriteWindow",
                                     [] {
                                       svga::nextWriteWindow();
                                       return 0;
                                     },
                                     0},
                      RedirectedCase{"PrevWriteWindow",
                                     [] {
                                       // Without the redirection bank 2 would step back by 16 to
                                       // -14.
                                       svga::prevWriteWindow();
                                       return 0;
                                     },
                                     0},
                      RedirectedCase{"NextReadWindow",
                                     [] {
                                       svga::nextReadWindow();
                                       return 0;
                                     },
                                     0},
                      RedirectedCase{"PrevReadWindow",
                                     [] {
                                       svga::prevReadWindow();
                                       return 0;
                                     },
                                     0},
                      RedirectedCase{"NextBothWindows",
                                     [] {
                                       svga::nextBothWindows();
                                       return 0;
                                     },
                                     0},
                      RedirectedCase{"PrevBothWindows",
                                     [] {
                                       svga::prevBothWindows();
                                       return 0;
                                     },
                                     0}),
    [](const ::testing::TestParamInfo<RedirectedCase>& case_info) { return case_info.param.name; });

// Any sequence of operations keeps the invariants, and the hardware always shows the bank
// the fields name: bytes written through the windows land where the fields say.
TEST(BankTracking, RandomSequencesKeepTheInvariants) {
  // Banks are drawn from 0 to 199 and offsets from 0 to 899999, whose last granule is bank 219. No
  // operation steps backwards, so the banks do not go below zero. Even at bank 219 the window ends
  // at 962560, inside the 1048576 bytes of the card; wider ranges or further steps have to keep to
  // that limit.
  const std::vector<std::function<void(std::mt19937&)>> operations = {
      [](std::mt19937& r) { svga::setWriteBank(static_cast<int32_t>(r() % 200)); },
      [](std::mt19937& r) { svga::setReadBank(static_cast<int32_t>(r() % 200)); },
      [](std::mt19937& r) { svga::setBothBanks(static_cast<int32_t>(r() % 200)); },
      [](std::mt19937& r) { svga::mapWriteAddr(static_cast<int32_t>(r() % 900000)); },
      [](std::mt19937& r) { svga::mapReadAddr(static_cast<int32_t>(r() % 900000)); },
      [](std::mt19937& r) { svga::mapBothAddr(static_cast<int32_t>(r() % 900000)); },
      [](std::mt19937&) { svga::nextWriteBank(); },
      [](std::mt19937&) { svga::nextReadBank(); },
      [](std::mt19937&) { svga::nextBothBanks(); },
      [](std::mt19937&) { svga::nextBothWindows(); },
      [](std::mt19937&) { svga::nextWriteWindow(); },
      [](std::mt19937&) { svga::nextReadWindow(); },
  };
  for (const WindowLayout layout : {WindowLayout::single, WindowLayout::separate}) {
    FakeCard card(Shape(layout));
    card.Install(1024);
    // Fixed seeds make each run repeat the same sequence, so a failing step number can be
    // reproduced. Each layout gets a sequence of its own.
    std::mt19937 random(layout == WindowLayout::single ? 11 : 12);
    for (int step = 0; step < 2000; ++step) {
      // The next-bank and next-window operations only climb, so without this reset the windows
      // would run off the end of video memory. From bank 200 one window step reaches 216 at most,
      // and the following pass brings both windows back to 0.
      if (gs.w_bank > 200 || gs.r_bank > 200) svga::setBothBanks(0);
      // The choice of operation and its argument come from the same generator, so adding or
      // reordering entries changes the whole sequence that follows.
      operations[random() % operations.size()](random);
      ASSERT_NO_FATAL_FAILURE(ExpectFieldsFollowBanks());
      if (layout == WindowLayout::single) {
        // With one window a difference here means an operation updated one set of fields and not
        // the other.
        ASSERT_EQ(gs.r_bank, gs.w_bank);
      }
      // A byte written at the write window's first offset reaches that video-memory byte.
      const uint8_t mark = static_cast<uint8_t>(step + 1);
      // The mark changes from step to step and repeats after 256 of them, so the byte left by the
      // step before does not pass for the new one.
      gs.w_window[0] = mark;
      // Ties the fields to the hardware: with bank 5 the byte has to turn up at offset 20480 of
      // the card's memory. Had the fields moved without the matching bank call, it would land in
      // the bank shown before.
      ASSERT_EQ(card.Screen()[gs.w_win_start], mark) << "step " << step;
    }
    // Checked once after all the steps, since the count covers the card's whole run in this
    // layout.
    EXPECT_EQ(card.refused_banks, 0);
  }
}

}  // namespace
}  // namespace draw_test
