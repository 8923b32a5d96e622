// DOS keyboard functions 08h, 0Bh and 0Ch as the program calls them in protected mode,
// with a scripted host and without one.
#include <gtest/gtest.h>

#include "virtual_pc_test_support.h"

namespace vpc {
namespace {

using testing::Dos;
using testing::MakePc;
using testing::ProgramRegisters;
using testing::ScriptedHost;

class DosKeyboardTest : public ::testing::Test {
 protected:
  uint8_t al(uint16_t ax) { return static_cast<uint8_t>(Dos(*pc, ProgramRegisters(*pc, ax)).eax); }

  std::unique_ptr<VirtualPc> pc = MakePc();
};

TEST_F(DosKeyboardTest, ReadsQueuedKeysInOrderWithoutAskingTheHost) {
  ScriptedHost host;
  pc->setHost(&host);
  pc->pushKey({'a', 0});
  pc->pushKey({'b', 0});
  EXPECT_EQ(al(0x0800), 'a');
  EXPECT_EQ(al(0x0800), 'b');
  EXPECT_EQ(host.waits, 0);
  pc->setHost(nullptr);
}

TEST_F(DosKeyboardTest, ExtendedKeyGivesZeroThenItsScanCode) {
  pc->pushKey({0, 0x48});
  pc->pushKey({'z', 0});
  EXPECT_EQ(al(0x0800), 0);
  EXPECT_EQ(al(0x0B00), 0xFF);  // the scan code still waits
  EXPECT_EQ(al(0x0800), 0x48);
  EXPECT_EQ(al(0x0800), 'z');
}

TEST_F(DosKeyboardTest, EmptyBufferWaitsThroughTheHost) {
  ScriptedHost host({{'1', 0}, {'2', 0}});
  pc->setHost(&host);
  EXPECT_EQ(al(0x0800), '1');
  EXPECT_EQ(al(0x0800), '2');
  EXPECT_EQ(host.waits, 2);
  // The script has ended and the host queued nothing: the wait still ends, with 'q'.
  EXPECT_EQ(al(0x0800), 'q');
  EXPECT_EQ(host.waits, 3);
  pc->setHost(nullptr);
}

TEST_F(DosKeyboardTest, WithoutAHostAWaitAnswersQ) { EXPECT_EQ(al(0x0800), 'q'); }

TEST_F(DosKeyboardTest, StatusPollsTheHostFirst) {
  ScriptedHost host;
  pc->setHost(&host);
  EXPECT_EQ(al(0x0B00), 0x00);
  EXPECT_EQ(host.polls, 1);
  host.poll_keys.push_back({'k', 0});
  EXPECT_EQ(al(0x0B00), 0xFF);  // the key the poll took in counts at once
  EXPECT_EQ(al(0x0B00), 0xFF);
  EXPECT_EQ(al(0x0800), 'k');
  EXPECT_EQ(host.waits, 0);
  pc->setHost(nullptr);
}

TEST_F(DosKeyboardTest, FlushEmptiesTheBufferAndRunsTheInputFunction) {
  pc->pushKey({'a', 0});
  pc->pushKey({'b', 0});
  EXPECT_EQ(al(0x0C00), 0);
  EXPECT_EQ(al(0x0B00), 0x00);
  pc->pushKey({0, 0x3B});  // F1
  EXPECT_EQ(al(0x0800), 0);
  ScriptedHost host({{'c', 0}});
  pc->setHost(&host);
  EXPECT_EQ(al(0x0C08), 'c');  // the pending scan code went with the flush
  pc->setHost(nullptr);
}

TEST_F(DosKeyboardTest, KeysBeyondTheBiosBufferAreKeptInOrder) {
  for (char c = 'a'; c <= 't'; ++c) pc->pushKey({static_cast<uint8_t>(c), 0});
  for (char c = 'a'; c <= 't'; ++c) EXPECT_EQ(al(0x0800), c);
  EXPECT_EQ(al(0x0B00), 0x00);
}

TEST_F(DosKeyboardTest, KeyServicesAreInterruptWindows) {
  pc->clock().advance(100000000);  // 100 ms: the timer's request is due
  pc->pushKey({'a', 0});
  EXPECT_EQ(al(0x0800), 'a');
  EXPECT_EQ(pc->memory().readDword(0x46C), 1u);
  pc->clock().advance(100000000);
  EXPECT_EQ(al(0x0B00), 0);
  EXPECT_EQ(pc->memory().readDword(0x46C), 2u);
}

}  // namespace
}  // namespace vpc
