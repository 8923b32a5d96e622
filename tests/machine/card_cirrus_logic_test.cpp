// The Cirrus Logic models: the keys, ID and strap registers, banks and display extensions.
#include <gtest/gtest.h>

#include <string_view>

#include "card_test_rig.h"
#include "machine/cards/cirrus_54xx.h"
#include "machine/cards/cirrus_64xx.h"
#include "machine/cards/cirrus_early.h"

namespace vpc::testing {
namespace {

// Drives three families of Cirrus Logic cards through their index and data ports and checks what
// reads back, where the CPU window lands in video memory and which extra display bits are
// reported. Each family has a builder that looks the chip up by name and gives card and rig the
// same memory size. The key comes before extension writes: 12h in SR06 on the 54xx, ECh in GR0A on
// the 64xx; the early chips take their own ID in SR06. Bank tests also select memory map 1 first,
// so that A0000h to AFFFFh is the window under test.
CardRig Cirrus54(std::string_view chip, uint32_t vram_kb) {
  return CardRig(CreateCirrus54Card(*FindVariant(Cirrus54Variants(), chip), vram_kb), vram_kb);
}

TEST(Cirrus54, Sr06KeyOpensExtensionsOnlyWhileItHolds12h) {
  CardRig rig = Cirrus54("cirrus-gd5426", 1024);
  EXPECT_EQ(rig.read(kSequencer, 0x06), 0x0F);  // locked after power-on
  struct Case {
    uint8_t written;
    uint8_t reads;
    bool open;
  };
  // The cases run in order on one card. The second 12h reopens it, so that 13h is seen to close an
  // open card, and 92h, which differs from 12h only in bit 7, must not open it.
  for (const Case& c :
       {Case{0x12, 0x12, true}, Case{0x00, 0x0F, false}, Case{0x12, 0x12, true},
        Case{0x13, 0x0F, false}, Case{0x21, 0x0F, false}, Case{0x92, 0x0F, false}}) {
    SCOPED_TRACE(c.written);
    rig.write(kSequencer, 0x06, c.written);
    EXPECT_EQ(rig.read(kSequencer, 0x06), c.reads);
    const uint8_t before = rig.read(kGraphics, 0x09);
    // The XOR makes the written value differ from the current one, so a dropped write cannot pass
    // for an accepted one.
    rig.write(kGraphics, 0x09, static_cast<uint8_t>(before ^ 0x5A));
    EXPECT_EQ(rig.read(kGraphics, 0x09), c.open ? (before ^ 0x5A) : before);
  }
}

TEST(Cirrus54, IdAndStrapBitsIgnoreWrites) {
  CardRig rig = Cirrus54("cirrus-gd5434", 2048);
  rig.write(kSequencer, 0x06, 0x12);
  EXPECT_EQ(rig.read(kCrtc, 0x27), 0xA8);
  rig.write(kCrtc, 0x27, 0x00);
  EXPECT_EQ(rig.read(kCrtc, 0x27), 0xA8);
  const uint8_t dram = rig.read(kSequencer, 0x0F);
  EXPECT_EQ(dram & 0x98, 0x18);  // 2 MB: bits 3 and 4
  // 80h tries both directions at once: it would set strap bit 7 and clear bits 3 and 4, and none
  // of the three may move.
  rig.write(kSequencer, 0x0F, 0x80);
  EXPECT_EQ(rig.read(kSequencer, 0x0F) & 0x98, 0x18);
  EXPECT_EQ(rig.read(kSequencer, 0x0F) & 0x67, 0x00);  // the other bits follow the write
}

TEST(Cirrus54, BiosMemoryCodeAndDramStrapsFollowTheFittedMemory) {
  struct Case {
    std::string_view chip;
    uint32_t vram_kb;
    uint8_t scratch;  // SR0A
    uint8_t straps;   // SR0F & 98h
  };
  // Both registers are read without the key, straight after power-on. The two chip groups code
  // SR0A differently: 512 KB is 08h on the GD-5422 but 01h on the AVGA2. At 4 MB only the straps
  // tell the size from 2 MB, by bit 7.
  for (const Case& c :
       {Case{"cirrus-gd5422", 512, 0x08, 0x00}, Case{"cirrus-gd5422", 1024, 0x10, 0x10},
        Case{"cirrus-gd5428", 2048, 0x18, 0x18}, Case{"cirrus-gd5434", 4096, 0x18, 0x98},
        Case{"cirrus-avga2", 256, 0x00, 0x00}, Case{"cirrus-avga2", 512, 0x01, 0x00}}) {
    SCOPED_TRACE(c.vram_kb);
    CardRig rig = Cirrus54(c.chip, c.vram_kb);
    EXPECT_EQ(rig.read(kSequencer, 0x0A), c.scratch);
    EXPECT_EQ(rig.read(kSequencer, 0x0F) & 0x98, c.straps);
  }
}

// Writing FFh leaves only the bits a chip implements, so the value read back works as a
// fingerprint. GR0B gives 2Fh on the GD-5426 but 0Fh on the GD-5424, which lacks bit 5, the 16 KB
// bank unit.
TEST(Cirrus54, RegistersThatTellTheGenerationsApart) {
  struct Case {
    std::string_view chip;
    uint8_t bank_bits;     // GR09 after writing FFh
    uint8_t lcd_register;  // SR19 after writing FFh
    uint8_t mode_bits;     // GR0B after writing FFh
    uint8_t display_bits;  // CR1B after writing FFh
  };
  for (const Case& c :
       {Case{"cirrus-avga2", 0x7F, 0x00, 0x0E, 0x33}, Case{"cirrus-gd5402", 0xFF, 0x00, 0x0F, 0x33},
        Case{"cirrus-gd5424", 0xFF, 0x00, 0x0F, 0x37},
        Case{"cirrus-gd5426", 0xFF, 0x00, 0x2F, 0x3F},
        Case{"cirrus-gd6215", 0x7F, 0xFF, 0x0F, 0x3F}}) {
    SCOPED_TRACE(c.chip);
    CardRig rig = Cirrus54(c.chip, 512);
    rig.write(kSequencer, 0x06, 0x12);
    rig.write(kGraphics, 0x09, 0xFF);
    rig.write(kSequencer, 0x19, 0xFF);
    rig.write(kGraphics, 0x0B, 0xFF);
    rig.write(kCrtc, 0x1B, 0xFF);
    EXPECT_EQ(rig.read(kGraphics, 0x09), c.bank_bits);
    EXPECT_EQ(rig.read(kSequencer, 0x19), c.lcd_register);
    EXPECT_EQ(rig.read(kGraphics, 0x0B), c.mode_bits);
    EXPECT_EQ(rig.read(kCrtc, 0x1B), c.display_bits);
  }
}

TEST(Cirrus54, OffsetRegistersMapTheWindow) {
  CardRig rig = Cirrus54("cirrus-gd5434", 2048);
  rig.selectMemoryMap(1);
  rig.write(kSequencer, 0x06, 0x12);

  rig.write(kGraphics, 0x09, 0x03);  // 4 KB units
  EXPECT_EQ(rig.readOffset(0xA0000), 0x3000);
  EXPECT_EQ(rig.writeOffset(0xAF000), 0x3000 + 0xF000);

  rig.write(kGraphics, 0x0B, 0x20);  // 16 KB units
  // GR09 still holds 3 and only the unit has changed: 3 x 4000h is C000h.
  EXPECT_EQ(rig.readOffset(0xA0000), 0xC000);

  rig.write(kGraphics, 0x0B, 0x21);  // two 32 KB windows
  rig.write(kGraphics, 0x0A, 0x10);
  EXPECT_EQ(rig.writeOffset(0xA7000), 0xC000 + 0x7000);
  EXPECT_EQ(rig.readOffset(0xA8000), 0x40000);
  // In two-window mode the upper half takes its base from GR0A, 10h x 4000h, and counts from
  // A8000h, so AF000h lies 7000h into it.
  EXPECT_EQ(rig.writeOffset(0xAF000), 0x40000 + 0x7000);

  // Offsets wrap at the end of video memory, as the address lines do.
  rig.write(kGraphics, 0x0A, 0x7F);
  EXPECT_EQ(rig.readOffset(0xA8000), (0x7F * 0x4000) % (2048 * 1024));
}

TEST(Cirrus54, ExtendedDisplayBitsWidenStartAndOffset) {
  CardRig rig = Cirrus54("cirrus-gd5434", 2048);
  rig.write(kSequencer, 0x06, 0x12);
  rig.write(kCrtc, 0x0C, 0x12);
  rig.write(kCrtc, 0x0D, 0x34);
  rig.write(kCrtc, 0x13, 0x80);
  // 19h also has bit 4 set, which adds 100h to the 80h in CR13 and makes the line offset 180h. The
  // start address adds up to D1234h.
  rig.write(kCrtc, 0x1B, 0x19);  // start bits 16 and 18 (bits 0 and 3), offset bit 8
  rig.write(kCrtc, 0x1D, 0x80);  // start bit 19
  EXPECT_EQ(rig.core().startAddress(), 0x1234u | 1u << 16 | 1u << 18 | 1u << 19);
  EXPECT_EQ(rig.core().lineOffset(), 0x180u);
  // The wider start and offset do not imply packed pixels; SR07 bit 0 alone switches that here.
  EXPECT_FALSE(rig.card().displayExtensions().packed_pixel_8bpp);
  rig.write(kSequencer, 0x07, 0x01);
  EXPECT_TRUE(rig.card().displayExtensions().packed_pixel_8bpp);
}

CardRig Cirrus64(std::string_view chip, uint32_t vram_kb) {
  return CardRig(CreateCirrus64Card(*FindVariant(Cirrus64Variants(), chip), vram_kb), vram_kb);
}

TEST(Cirrus64, Gr0AKeyReadsOneOnlyAfterTheKey) {
  CardRig rig = Cirrus64("cirrus-gd6420", 512);
  EXPECT_EQ(rig.read(kGraphics, 0x0A), 0x00);
  struct Case {
    uint8_t written;
    uint8_t reads;
  };
  // ECh has to come first: it leaves ECh in GR0F, the value the closed cases must still find there
  // after their own writes are dropped.
  for (const Case& c :
       {Case{0xEC, 0x01}, Case{0xCE, 0x00}, Case{0xEC, 0x01}, Case{0x00, 0x00}, Case{0xED, 0x00}}) {
    SCOPED_TRACE(c.written);
    rig.write(kGraphics, 0x0A, c.written);
    EXPECT_EQ(rig.read(kGraphics, 0x0A), c.reads);
    rig.write(kGraphics, 0x0F, c.written);
    EXPECT_EQ(rig.read(kGraphics, 0x0F), c.reads ? c.written : 0xEC)
        << "bank A accepts writes only while open";
  }
}

TEST(Cirrus64, IdAndMemoryStrapAreReadOnly) {
  struct Case {
    uint32_t vram_kb;
    uint8_t strap;
  };
  for (const Case& c : {Case{256, 0}, Case{512, 1}, Case{1024, 2}}) {
    CardRig rig = Cirrus64("cirrus-gd6440", c.vram_kb);
    rig.write(kGraphics, 0x0A, 0xEC);
    rig.write(kGraphics, 0x9A, 0xFF);
    rig.write(kGraphics, 0xAA, 0xFF);
    EXPECT_EQ(rig.read(kGraphics, 0x9A), c.strap);
    EXPECT_EQ(rig.read(kGraphics, 0xAA), 0x40);
  }
}

TEST(Cirrus64, PagingModes) {
  CardRig rig = Cirrus64("cirrus-gd6440", 1024);
  rig.selectMemoryMap(1);
  rig.write(kGraphics, 0x0A, 0xEC);
  // Banks count in 4 KB units, so 10h stands for 10000h and 20h for 20000h. Both are set while
  // paging is off and take effect only once GR0D bit 0 is set.
  rig.write(kGraphics, 0x0F, 0x10);  // bank A
  rig.write(kGraphics, 0x0E, 0x20);  // bank B
  EXPECT_EQ(rig.readOffset(0xA0000), 0) << "paging off: the plain VGA window";

  rig.write(kGraphics, 0x0D, 0x01);  // paging on: B reads, A writes
  EXPECT_EQ(rig.readOffset(0xA0000), 0x20000);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x10000);
  EXPECT_EQ(rig.readOffset(0xAF000), 0x2F000);

  // Bit 2 changes what picks the bank: no longer read or write, but the half of the window. A8000h
  // therefore reaches 20000h exactly, counted from the start of its half.
  rig.write(kGraphics, 0x0D, 0x05);  // two 32 KB windows: A at A0000h, B at A8000h
  EXPECT_EQ(rig.readOffset(0xA0000), 0x10000);
  EXPECT_EQ(rig.writeOffset(0xA8000), 0x20000);

  // The two low bits become start address bits 16 and 17, 3 x 10000h.
  rig.write(kGraphics, 0x7C, 0x03);
  EXPECT_EQ(rig.card().displayExtensions().start_address_high, 0x30000u);
}

CardRig CirrusEarly(std::string_view chip) {
  return CardRig(CreateCirrusEarlyCard(*FindVariant(CirrusEarlyVariants(), chip), 256), 256);
}

// CR1F reads as ECh XOR the start address high byte in CR0C, so a start of 5Ah gives B6h. A
// program has to know or clear CR0C before it can compare the ID.
TEST(CirrusEarly, IdRegisterIsScrambledWithTheStartAddress) {
  CardRig rig = CirrusEarly("cirrus-gd520");
  for (uint8_t start_high : {0x00, 0x01, 0x5A, 0xFF}) {
    rig.write(kCrtc, 0x0C, start_high);
    EXPECT_EQ(rig.read(kCrtc, 0x1F), 0xEC ^ start_high);
  }
  // With CR0C at zero the XOR drops out, and the bare ECh shows that the write to CR1F changed
  // nothing.
  rig.write(kCrtc, 0x1F, 0x00);
  rig.write(kCrtc, 0x0C, 0x00);
  EXPECT_EQ(rig.read(kCrtc, 0x1F), 0xEC);
}

TEST(CirrusEarly, Sr06EnablesOnlyWithTheChipsOwnId) {
  struct Case {
    std::string_view chip;
    uint8_t written;
    uint8_t reads;
  };
  // Each chip is tried with its own ID and with the same two hex digits swapped; the GD-520 also
  // gets EAh, which opens only the V7 OEM chip in this table. A new card per case keeps an earlier
  // key from carrying over.
  for (const Case& c : {Case{"cirrus-gd520", 0xEC, 0x01}, Case{"cirrus-gd520", 0xCE, 0x00},
                        Case{"cirrus-gd520", 0xEA, 0x00}, Case{"cirrus-gd620", 0xCA, 0x01},
                        Case{"cirrus-gd620", 0xAC, 0x00}, Case{"cirrus-v7oem", 0xEA, 0x01},
                        Case{"cirrus-v7oem", 0xAE, 0x00}}) {
    CardRig rig = CirrusEarly(c.chip);
    rig.write(kSequencer, 0x06, c.written);
    // The cast prints the code as a number, since a stream would show a uint8_t as a character.
    EXPECT_EQ(rig.read(kSequencer, 0x06), c.reads) << static_cast<int>(c.written);
  }
}

}  // namespace
}  // namespace vpc::testing
