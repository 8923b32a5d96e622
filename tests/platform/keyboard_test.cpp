/*
 * Checks the keyboard calls against the fake's key queue, along with the DOS functions and ports
 * they use.
 */
#include "svga/platform/keyboard.h"

#include "platform/platform_fixture.h"

namespace platform_test {
namespace {

class KeyboardTest : public PlatformTest {};

TEST_F(KeyboardTest, WaitKeyReadsThroughDos08) {
  machine.keys = {'a', 0x00, 0x48};
  EXPECT_EQ(svga::WaitKey(), 'a');
  // An extended key arrives as 0, then its scan code, as DOS hands it over.
  EXPECT_EQ(svga::WaitKey(), 0);
  EXPECT_EQ(svga::WaitKey(), 0x48);
  EXPECT_EQ(machine.dos_functions, (std::vector<uint8_t>{0x08, 0x08, 0x08}));
}

TEST_F(KeyboardTest, KeyPressedReadsPort60OnceThenAsksDos) {
  // An empty queue still costs one port read and one DOS call, hence two entries of each after
  // both calls.
  EXPECT_FALSE(svga::KeyPressed());
  machine.keys = {'x'};
  EXPECT_TRUE(svga::KeyPressed());
  EXPECT_EQ(machine.ports_read, (std::vector<uint16_t>{0x60, 0x60}));
  EXPECT_EQ(machine.dos_functions, (std::vector<uint8_t>{0x0B, 0x0B}));
  EXPECT_EQ(machine.keys.size(), 1u) << "asking must not take the key";
}

TEST_F(KeyboardTest, FlushKeyboardEmptiesTheBuffer) {
  machine.keys = {'1', '2'};
  // The fake clears its queue only when AL is 0, so the empty queue also proves what AL held.
  svga::FlushKeyboard();
  EXPECT_TRUE(machine.keys.empty());
  EXPECT_EQ(machine.dos_functions, (std::vector<uint8_t>{0x0C}));
}

}  // namespace
}  // namespace platform_test
