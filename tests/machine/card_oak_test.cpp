// The Oak model: the index port with the chip's number in bits 5-7 (older chips), the
// read-only straps, the OAK 11 segments and OAK 0C that keeps them out, the 083/087 banks
// with OAK 25 setting both, and the start address in eight-byte units in the packed mode.
#include <gtest/gtest.h>

#include "card_test_rig.h"
#include "machine/cards/oak.h"

namespace vpc::testing {
namespace {

// The index port; the rig finds the data register at the next port, 3DFh.
constexpr uint16_t kOak = 0x3DE;

CardRig Oak(const char* card, uint32_t vram_kb) {
  return CardRig(CreateOakCard(*OakVariantOf(card), vram_kb), vram_kb);
}

TEST(Oak, IndexPortAndStraps) {
  struct Case {
    const char* card;
    uint32_t vram_kb;
    uint8_t index_read;  // after writing index FFh
    uint8_t strap_index, strap_mask, strap;
  };
  for (const Case& c :
       {Case{"oak-037c", 256, 0x1F, 0x0D, 0xC0, 0x00}, Case{"oak-057", 512, 0xFF, 0x0D, 0xC0, 0x80},
        Case{"oak-067", 1024, 0x5F, 0x0D, 0xC0, 0x40}, Case{"oak-077", 512, 0xBF, 0x0D, 0xC0, 0x80},
        Case{"oak-083", 512, 0x3F, 0x02, 0x06, 0x02},
        Case{"oak-087", 2048, 0x3F, 0x02, 0x06, 0x06}}) {
    SCOPED_TRACE(c.card);
    CardRig rig = Oak(c.card, c.vram_kb);
    // All ones show which index bits exist and what the chip puts above them. The 067 returns 5Fh,
    // five index bits under the number 2; the 083 and 087 return 3Fh, six index bits and no
    // number.
    rig.out(kOak, 0xFF);
    EXPECT_EQ(rig.in(kOak), c.index_read);
    // Ones and then zeros are written, so a strap bit that could be changed in either direction
    // would show. The mask leaves out the register's other bits.
    rig.write(kOak, c.strap_index, 0xFF);
    EXPECT_EQ(rig.read(kOak, c.strap_index) & c.strap_mask, c.strap);
    rig.write(kOak, c.strap_index, 0x00);
    EXPECT_EQ(rig.read(kOak, c.strap_index) & c.strap_mask, c.strap);
  }
}

TEST(Oak, SegmentsAndTheCompatibilityBits) {
  CardRig rig = Oak("oak-077", 1024);
  rig.core().loadStandardMode(0x13);
  // 52h holds the read segment 2 in its low nibble and the write segment 5 in its high one.
  rig.write(kOak, 0x11, 0x52);
  EXPECT_EQ(rig.readOffset(0xA0000), 0x20000);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x50000);
  rig.write(kOak, 0x0C, 0x01);
  EXPECT_EQ(rig.readOffset(0xA0000), 0) << "OAK 0C bits 0-3 set: the VGA's first 64 KB";
  EXPECT_EQ(rig.writeOffset(0xA0000), 0);
  // F0h leaves bits 0-3 clear, and the segment returns without OAK 11 being written again: it was
  // only held back.
  rig.write(kOak, 0x0C, 0xF0);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x50000);

  CardRig new_chip = Oak("oak-087", 2048);
  new_chip.core().loadStandardMode(0x13);
  // 3Fh is cut to 1Fh in both bank registers, which is 1F0000h, the last 64 KB of 2 MB.
  new_chip.write(kOak, 0x25, 0x3F);
  EXPECT_EQ(new_chip.read(kOak, 0x23), 0x1F) << "five bits";
  EXPECT_EQ(new_chip.read(kOak, 0x24), 0x1F);
  EXPECT_EQ(new_chip.writeOffset(0xA0000), 0x1F0000);
  // OAK 23 is the read bank; the write bank in OAK 24 keeps the value that OAK 25 gave it.
  new_chip.write(kOak, 0x23, 0x02);
  EXPECT_EQ(new_chip.readOffset(0xA0000), 0x20000);
  EXPECT_EQ(new_chip.writeOffset(0xA0000), 0x1F0000);
}

TEST(Oak, PackedModeCountsTheStartInEightBytes) {
  struct Case {
    const char* card;
    uint8_t mode_index, mode_bit;
    uint8_t start_index, start_value;
    uint32_t start_bits;  // in the chip's units
  };
  // On the 077, bit 3 of OAK 16 stands for 20000h units; on the 087, the value 3 in OAK 17 stands
  // for 30000h.
  for (const Case& c : {Case{"oak-077", 0x12, 0x01, 0x16, 0x08, 0x20000},
                        Case{"oak-087", 0x21, 0x04, 0x17, 0x03, 0x30000}}) {
    SCOPED_TRACE(c.card);
    CardRig rig = Oak(c.card, 2048);
    rig.core().loadStandardMode(0x13);
    rig.write(0x3D4, 0x0C, 0x12);
    rig.write(0x3D4, 0x0D, 0x34);
    rig.write(kOak, c.start_index, c.start_value);
    EXPECT_EQ(rig.core().snapshot().start_byte, (0x1234 + c.start_bits) * 4);
    // The start registers are left alone and only the unit grows from four bytes to eight. For the
    // 077, 21234h gives 848D0h before this write and 1091A0h after it.
    rig.write(kOak, c.mode_index, c.mode_bit);
    EXPECT_EQ(rig.core().snapshot().start_byte, ((0x1234 + c.start_bits) * 8) % 0x200000);
  }
}

}  // namespace
}  // namespace vpc::testing
