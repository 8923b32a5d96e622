// The keyboard: scan codes for keys given as characters, the BIOS buffer in the BIOS
// data area (its pointers, its bounds, its 15-key capacity) and the status port.
#include <gtest/gtest.h>

#include "machine/bios/bios_data_area.h"
#include "machine/input/keyboard.h"
#include "machine/input/scan_codes.h"
#include "virtual_pc_test_support.h"

namespace vpc {
namespace {

using testing::MakePc;

// A character and the scan code of the key that types it; a scan code of 0 stands for a character
// without a key.
struct ScanCase {
  uint8_t ascii;
  uint8_t scan;
};

class ScanCodeTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanCodeTest, UsKeyboardLayout) {
  EXPECT_EQ(ScanCodeForAscii(GetParam().ascii), GetParam().scan);
}

// Shifted and unshifted characters share a key, so 'q' and 'Q' both give 10h and '1' and '!' both
// give 02h. Control characters map to a key as well: 03h gives 2Eh, the C key. 80h has none.
INSTANTIATE_TEST_SUITE_P(Keys, ScanCodeTest,
                         ::testing::Values(ScanCase{'q', 0x10}, ScanCase{'Q', 0x10},
                                           ScanCase{'a', 0x1E}, ScanCase{'m', 0x32},
                                           ScanCase{'1', 0x02}, ScanCase{'!', 0x02},
                                           ScanCase{'0', 0x0B}, ScanCase{'=', 0x0D},
                                           ScanCase{'/', 0x35}, ScanCase{'~', 0x29},
                                           ScanCase{' ', 0x39}, ScanCase{0x0D, 0x1C},
                                           ScanCase{0x1B, 0x01}, ScanCase{0x08, 0x0E},
                                           ScanCase{0x03, 0x2E}, ScanCase{0x80, 0x00}));

TEST(KeyboardTest, KeysLandInTheBiosBufferAsScanAndCharacter) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  // The scan code is left at 0 and must be filled in from the character; the next key has no
  // character and keeps the scan code given.
  pc->pushKey({'a', 0});
  pc->pushKey({0, 0x50});
  AddressSpace& memory = pc->memory();
  EXPECT_EQ(memory.readWord(bda::kKeyboardHead), 0x1E);
  // Each key takes one word, so two keys move the tail from 1Eh to 22h.
  EXPECT_EQ(memory.readWord(bda::kKeyboardTail), 0x22);
  // Offset 1Eh in segment 40h is linear 41Eh. The scan code is the high byte, the character the
  // low byte.
  EXPECT_EQ(memory.readWord(0x41E), 0x1E61);
  EXPECT_EQ(memory.readWord(0x420), 0x5000);
  EXPECT_EQ(pc->keyboard().pop(), 0x1E61);
  EXPECT_EQ(memory.readWord(bda::kKeyboardHead), 0x20);
}

// The ring has 16 words, but one stays empty because equal head and tail mean an empty buffer. The
// rounds repeat without a reset, so each starts from the pointers the last one left.
TEST(KeyboardTest, BufferWrapsAndHoldsFifteenKeys) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  Keyboard& keyboard = pc->keyboard();
  AddressSpace& memory = pc->memory();
  for (int round = 0; round < 3; ++round) {
    for (uint8_t key = 0; key < 20; ++key) keyboard.push({static_cast<uint8_t>('a' + key), 0});
    const uint16_t head = memory.readWord(bda::kKeyboardHead);
    const uint16_t tail = memory.readWord(bda::kKeyboardTail);
    // Adding 32 keeps the distance positive once the tail has wrapped below the head: tail 2Ch and
    // head 2Eh give -2 + 32 = 30.
    EXPECT_EQ((tail - head + 32) % 32, 30);  // 15 words in the BIOS buffer, 5 waiting
    // The keys that did not fit must follow the others in the order typed. An empty buffer yields
    // 0, which matches no key pushed here.
    for (uint8_t key = 0; key < 20; ++key) EXPECT_EQ(keyboard.pop().value_or(0) & 0xFF, 'a' + key);
    EXPECT_FALSE(keyboard.hasKey());
  }
}

TEST(KeyboardTest, BufferBoundsFromTheDataAreaAreHonoured) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  AddressSpace& memory = pc->memory();
  // A program that moved the buffer to 40:00A0h-40:00A8h (three keys).
  memory.writeWord(bda::kKeyboardBufferStart, 0xA0);
  memory.writeWord(bda::kKeyboardBufferEnd, 0xA8);
  // Head and tail move along with the bounds, since their old values lie outside the new buffer.
  memory.writeWord(bda::kKeyboardHead, 0xA0);
  memory.writeWord(bda::kKeyboardTail, 0xA0);
  for (uint8_t key = 0; key < 5; ++key) pc->keyboard().push({static_cast<uint8_t>('0' + key), 0});
  EXPECT_EQ(memory.readWord(0x4A0) & 0xFF, '0');
  // Four words hold three keys, so the tail stops at A0h + 3 * 2 = A6h and two keys wait outside
  // the buffer.
  EXPECT_EQ(memory.readWord(bda::kKeyboardTail), 0xA6);
  for (uint8_t key = 0; key < 5; ++key)
    EXPECT_EQ(pc->keyboard().pop().value_or(0) & 0xFF, '0' + key);
}

TEST(KeyboardTest, StatusPortShowsANewScanCodeUntilItIsRead) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  EXPECT_EQ(pc->inByte(0x64) & 0x01, 0);
  pc->pushKey({'z', 0});
  // Bit 0 of port 64h says that a code is waiting; reading port 60h clears it.
  EXPECT_EQ(pc->inByte(0x64) & 0x01, 1);
  EXPECT_EQ(pc->inByte(0x60), 0x2C);
  EXPECT_EQ(pc->inByte(0x64) & 0x01, 0);
  EXPECT_EQ(pc->inByte(0x60), 0x2C);  // the last code stays readable
}

TEST(KeyboardTest, FlushDropsWaitingKeysToo) {
  std::unique_ptr<VirtualPc> pc = MakePc();
  // Twenty keys exceed the 15 the BIOS buffer holds, so the flush has to empty the waiting keys
  // too.
  for (uint8_t key = 0; key < 20; ++key) pc->keyboard().push({'k', 0});
  pc->keyboard().flush();
  EXPECT_FALSE(pc->keyboard().hasKey());
}

}  // namespace
}  // namespace vpc
