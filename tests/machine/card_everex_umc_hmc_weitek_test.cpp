// The Everex, UMC, HMC and Weitek models: their keys and locks, the bits that stick, where
// their bank registers put the windows, the start bits the renderer sees and the vendor
// BIOS calls of their boards.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "card_test_rig.h"
#include "machine/cards/catalogue.h"
#include "machine/cpu/cpu_context.h"

namespace vpc::testing {
namespace {

constexpr uint16_t kUmcKeyPort = 0x3BF;
constexpr uint16_t kSegmentSelect = 0x3CD;

CardRig Rig(const char* card, uint32_t vram_kb = 0) {
  const CardEntry* entry = FindCard(card);
  EXPECT_NE(entry, nullptr) << card;
  // A size of 0 takes the catalogue's default. The resolved size goes to both the card and the
  // rig, so that the card's memory strap and the video memory behind it agree.
  if (vram_kb == 0) vram_kb = entry->default_vram_kb;
  return CardRig(entry->create(vram_kb), vram_kb);
}

// Bit 5 of SR11 moves only on the third SR11 write in a row.
void WeitekProtection(CardRig& rig, uint8_t value) {
  // The current value is read first and written back twice, so the two leading writes change
  // nothing and only the third brings in the new value. No other register may be written in
  // between, or the count starts again.
  const uint8_t now = rig.read(kSequencer, 0x11);
  rig.write(kSequencer, 0x11, now);
  rig.write(kSequencer, 0x11, now);
  rig.write(kSequencer, 0x11, value);
}

TEST(CardWeitek, TheLockBitTakesThreeWritesInARow) {
  CardRig rig = Rig("weitek-5186");
  EXPECT_EQ(rig.read(kSequencer, 0x11) & 0x20, 0x20) << "locked at power-on";
  rig.write(kSequencer, 0x11, 0x00);
  rig.write(kSequencer, 0x11, 0x00);
  EXPECT_EQ(rig.read(kSequencer, 0x11), 0x20) << "two writes: the other bits only";
  rig.write(kSequencer, 0x12, 0x00);  // another register starts the count again
  // This is the first write of a new run, so bit 5 still holds. The two below are the second and
  // third, and the last of them clears it.
  rig.write(kSequencer, 0x11, 0x00);
  EXPECT_EQ(rig.read(kSequencer, 0x11), 0x20);
  rig.write(kSequencer, 0x11, 0x00);
  rig.write(kSequencer, 0x11, 0x00);
  EXPECT_EQ(rig.read(kSequencer, 0x11), 0x00) << "the third write in a row";
  // The count is not reset by a successful third write: a fourth one in the same run moves bit 5
  // at once.
  rig.write(kSequencer, 0x11, 0x20);
  EXPECT_EQ(rig.read(kSequencer, 0x11), 0x20) << "the run goes on";
}

TEST(CardWeitek, LockedRegistersIgnoreWrites) {
  for (const char* card : {"weitek-5086", "weitek-5286", "weitek-p9000"}) {
    SCOPED_TRACE(card);
    CardRig rig = Rig(card);
    const uint8_t revision = rig.read(kSequencer, 0x07);
    // While locked, both the indexed register and the plain port 3CDh drop what is written. The
    // same two values are written again after the unlock, so that the lock alone makes the
    // difference.
    rig.write(kSequencer, 0x12, 0x5A);
    rig.out(kSegmentSelect, 0x37);
    EXPECT_EQ(rig.read(kSequencer, 0x12), 0x00);
    EXPECT_EQ(rig.in(kSegmentSelect), 0x00);
    WeitekProtection(rig, 0x00);
    rig.write(kSequencer, 0x12, 0x5A);
    rig.out(kSegmentSelect, 0x37);
    // Written after the unlock, so an unchanged value shows a read-only register and not merely
    // the lock.
    rig.write(kSequencer, 0x07, 0x00);
    EXPECT_EQ(rig.read(kSequencer, 0x12), 0x5A);
    EXPECT_EQ(rig.in(kSegmentSelect), 0x37);
    EXPECT_EQ(rig.read(kSequencer, 0x07), revision) << "the revision is read-only";
  }
}

TEST(CardUmc, TheKeyLatchOpensTheExtensions) {
  struct Case {
    uint8_t key;
    bool open;
  };
  for (const Case& c : {Case{0xAC, true}, Case{0x03, false}, Case{0xAD, false}}) {
    SCOPED_TRACE(int(c.key));
    // Each key gets a new rig, since a latch opened by ACh would otherwise still be open for the
    // next key.
    CardRig rig = Rig("umc-85c408", 512);
    rig.out(kUmcKeyPort, c.key);
    EXPECT_EQ(rig.in(kUmcKeyPort), 0xFF) << "write-only";
    rig.write(kSequencer, 0x06, 0x93);
    EXPECT_EQ(rig.read(kSequencer, 0x06), c.open ? 0x93 : 0x00);
    // 00h is written, yet bits 6-7 read back as 01b whether or not the key is right. Only those
    // two bits are compared.
    rig.write(kSequencer, 0x07, 0x00);
    EXPECT_EQ(rig.read(kSequencer, 0x07) & 0xC0, 0x40) << "the 512 KB strap stays";
  }
}

TEST(CardHmc, ItsRegistersHoldTheirBitsWithoutAKey) {
  struct Case {
    uint8_t index;
    uint8_t implemented;
  };
  CardRig rig = Rig("hmc-86304", 256);
  // This has to be read before the loop writes FFh to the same register. Bit 4 follows the memory
  // size: 00h with 256 KB, 10h with 512 KB.
  EXPECT_EQ(rig.read(kSequencer, 0xE7), 0x00) << "the BIOS found 256 KB";
  for (const Case& c : {Case{0xE7, 0xFF}, Case{0xEE, 0xFF}, Case{0xED, 0x01}}) {
    rig.write(kSequencer, c.index, 0xFF);
    EXPECT_EQ(rig.read(kSequencer, c.index), c.implemented) << int(c.index);
  }
  EXPECT_EQ(Rig("hmc-86304", 512).read(kSequencer, 0xE7), 0x10);
}

struct BankCase {
  const char* card;
  uint32_t vram_kb;
  // Runs after mode 13h is set and leaves the chip in the state under test. The two offsets are
  // then what a CPU access at A0000h reaches for reading and for writing.
  std::function<void(CardRig&)> select;  // keys and the bank registers
  int64_t read_offset;
  int64_t write_offset;
};

TEST(CardBanks, BankRegistersPlaceTheWindows) {
  const std::initializer_list<BankCase> cases = {
      // SR06: read bank in bits 0-3, write bank in bits 4-7, once SR08 bit 7 is set.
      {"umc-85c408", 1024,
       [](CardRig& rig) {
         rig.out(kUmcKeyPort, 0xAC);
         // The same SR06 value as in the next case, but without SR08 bit 7 it has no effect and
         // both windows stay at 0.
         rig.write(kSequencer, 0x06, 0x3C);
       },
       0, 0},
      {"umc-85c408", 1024,
       [](CardRig& rig) {
         rig.out(kUmcKeyPort, 0xAC);
         rig.write(kSequencer, 0x08, 0x80);
         // 3Ch reads from bank Ch, C0000h, and writes to bank 3, 30000h.
         rig.write(kSequencer, 0x06, 0x3C);
       },
       0xC0000, 0x30000},
      // SREE bits 4-6; the other bits are not bank bits.
      {"hmc-86304", 512, [](CardRig& rig) { rig.write(kSequencer, 0xEE, 0xDF); }, 0x50000, 0x50000},
      // 3CDh: write bank in bits 0-3, read bank in bits 4-7.
      {"weitek-5186", 1024,
       [](CardRig& rig) {
         // The segment select ignores writes while the chip is locked, so the unlock has to come
         // before the write to 3CDh.
         WeitekProtection(rig, 0x00);
         // 92h reads from bank 9 and writes to bank 2, the opposite nibble order to the UMC chip.
         rig.out(kSegmentSelect, 0x92);
       },
       0x90000, 0x20000},
      // The P9000 board: bits 0-4 once bit 5 opens its window, wrapping at 2 MB.
      {"weitek-p9000", 1024,
       [](CardRig& rig) {
         WeitekProtection(rig, 0x00);
         // 13h has bit 5 clear, so the bank number is not used and the window stays at 0.
         rig.out(kSegmentSelect, 0x13);
       },
       0, 0},
      {"weitek-p9000", 1024,
       [](CardRig& rig) {
         WeitekProtection(rig, 0x00);
         // 33h is bit 5 plus bank 13h. That is 130000h, which wraps in this card's 1 MB to 30000h.
         rig.out(kSegmentSelect, 0x33);
       },
       0x30000, 0x30000},
      // Everex: SR08 bit 7 and Misc Output bit 5, in the 256-colour mode (SR08 bit 2) only.
      {"everex-ev657", 256,
       [](CardRig& rig) {
         rig.write(kSequencer, 0x08, 0x80);
         // Misc Output is read at 3CCh and written at 3C2h. The OR keeps the other bits, among
         // them bit 0, which places the CRTC at 3D4h.
         rig.out(0x3C2, rig.in(0x3CC) | 0x20);
       },
       0, 0},
      {"everex-ev657", 256,
       [](CardRig& rig) {
         // 84h is bit 7 with the 256-colour bit. Bit 7 adds 10000h and Misc Output bit 5 adds
         // 20000h, together 30000h; the next case drops bit 7 and gets 20000h.
         rig.write(kSequencer, 0x08, 0x84);
         rig.out(0x3C2, rig.in(0x3CC) | 0x20);
       },
       0x30000, 0x30000},
      {"everex-ev657", 256,
       [](CardRig& rig) {
         rig.write(kSequencer, 0x08, 0x04);
         rig.out(0x3C2, rig.in(0x3CC) | 0x20);
       },
       0x20000, 0x20000},
  };
  for (const BankCase& c : cases) {
    SCOPED_TRACE(c.card);
    CardRig rig = Rig(c.card, c.vram_kb);
    // The mode comes before the case's own writes, because a mode set loads Misc Output and the
    // sequencer itself and would undo them.
    rig.core().loadStandardMode(0x13);
    c.select(rig);
    EXPECT_EQ(rig.readOffset(0xA0000), c.read_offset);
    EXPECT_EQ(rig.writeOffset(0xA0000), c.write_offset);
    // The distance into the window is added to the bank: with the bank at 30000h, AF000h lands on
    // 3F000h.
    EXPECT_EQ(rig.writeOffset(0xAF000), (c.write_offset + 0xF000) % (c.vram_kb * 1024));
  }
}

struct StartCase {
  const char* card;
  std::function<void(CardRig&)> writes;
  uint32_t start_byte;  // with CR0C/CR0D = 1234h in the BIOS mode 13h registers
};

TEST(CardStarts, StartBitsAndUnitsReachThePicture) {
  const std::initializer_list<StartCase> cases = {
      // CR33 bit 1 is ignored while CR2F bit 1 (power-on) limits the start to 16 bits.
      {"umc-85c408",
       [](CardRig& rig) {
         rig.out(kUmcKeyPort, 0xAC);
         // With the limit in force the extra bit is dropped and the start stays at 1234h * 4 =
         // 48D0h.
         rig.write(kCrtc, 0x33, 0x02);
       },
       0x1234 * 4},
      {"umc-85c408",
       [](CardRig& rig) {
         rig.out(kUmcKeyPort, 0xAC);
         rig.write(kCrtc, 0x2F, 0x00);
         // With CR2F cleared, CR33 bit 1 adds 10000h to the start: 11234h * 4 = 448D0h.
         rig.write(kCrtc, 0x33, 0x02);
       },
       0x11234 * 4},
      // In the 256-colour mode (SR08 bit 0) the start counts eight bytes.
      {"umc-85c408",
       [](CardRig& rig) {
         rig.out(kUmcKeyPort, 0xAC);
         rig.write(kCrtc, 0x2F, 0x00);
         rig.write(kCrtc, 0x33, 0x02);
         // The start registers stay as they are and only the unit changes: 11234h * 8 = 891A0h.
         rig.write(kSequencer, 0x08, 0x01);
       },
       0x11234 * 8},
      {"hmc-86304", [](CardRig& rig) { rig.write(kSequencer, 0xED, 0x01); }, 0x11234 * 4},
      {"hmc-86304",
       [](CardRig& rig) {
         rig.write(kSequencer, 0xED, 0x01);
         // 11h sets bit 0 and keeps the size bit 4. The unit goes from four bytes to eight, and
         // 891A0h wraps in 512 KB to 91A0h.
         rig.write(kSequencer, 0xE7, 0x11);
       },
       (0x11234 * 8) % (512 * 1024)},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.card);
    CardRig rig = Rig(c.card);
    rig.core().loadStandardMode(0x13);
    // The start is written after the mode set, which loads CR0C and CR0D with its own values.
    rig.write(kCrtc, 0x0C, 0x12);
    rig.write(kCrtc, 0x0D, 0x34);
    c.writes(rig);
    EXPECT_EQ(rig.core().snapshot().start_byte, c.start_byte);
  }
}

TEST(CardBoardBios, VendorCallsAnswerAsTheBoardsDid) {
  struct Case {
    const char* card;
    uint32_t vram_kb;
    uint32_t ax, bx;
    bool answered;
    // For a call the board does not answer, ax_out repeats the AX passed in. A dx_out of 0 marks a
    // case whose CX and DX are not compared.
    uint32_t ax_out, cx_high, dx_out;
  };
  const Case cases[] = {
      {"everex-ev657", 256, 0x7000, 0, true, 0x7070, 0x00, 0x6570},
      {"everex-ev629", 1024, 0x7000, 0, true, 0x7070, 0x80, 0x6290},
      {"everex-ev673", 512, 0x7000, 0, true, 0x7070, 0x40, 0x6730},
      {"everex-ev657", 256, 0x7001, 0, false, 0x7001, 0, 0},
      {"weitek-p9000", 2048, 0x1DAA, 0xFDEC, true, 0x0400, 0, 0},
      {"weitek-p9100", 1024, 0x1DAA, 0xFDEC, true, 0x1200, 0, 0},
      {"weitek-p9000", 2048, 0x1DAA, 0x0000, false, 0x1DAA, 0, 0},
      {"weitek-5186", 1024, 0x1DAA, 0xFDEC, false, 0x1DAA, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.card << " " << std::hex << c.ax);
    CardRig rig = Rig(c.card, c.vram_kb);
    svga::CpuRegisters regs;
    regs.eax = c.ax;
    regs.ebx = c.bx;
    EXPECT_EQ(rig.card().videoBiosCall(regs), c.answered);
    EXPECT_EQ(Low16(regs.eax), c.ax_out);
    // The Weitek boards' answers are checked in AX alone. The Everex ones also report the memory
    // in CH, 00h, 40h and 80h for 256 KB, 512 KB and 1 MB, and the board in DX.
    if (c.answered && c.dx_out != 0) {
      EXPECT_EQ(High8(regs.ecx), c.cx_high);
      EXPECT_EQ(Low16(regs.edx), c.dx_out);
    }
  }
}

}  // namespace
}  // namespace vpc::testing
