// The NCR model: the SR05 key, the read-only version and memory strap, and the paging bits
// that put the banks into effect, separate them, and open the 128 KB window.
#include <gtest/gtest.h>

#include "card_test_rig.h"
#include "machine/cards/ncr.h"

namespace vpc::testing {
namespace {

CardRig Ncr(const char* card, uint32_t vram_kb) {
  return CardRig(CreateNcrCard(*NcrVariantOf(card), vram_kb), vram_kb);
}

TEST(Ncr, KeyVersionAndStrap) {
  struct Case {
    uint8_t key;
    bool open;
  };
  // Bit 0 alone decides: 05h and FFh open the registers like 01h, while 04h does not.
  for (const Case& c : {Case{0x00, false}, Case{0x01, true}, Case{0x05, true}, Case{0x04, false},
                        Case{0xFF, true}}) {
    SCOPED_TRACE(c.key);
    CardRig rig = Ncr("ncr-77c22ep", 512);
    rig.write(kSequencer, 0x05, c.key);
    EXPECT_EQ(rig.read(kSequencer, 0x05), c.key);
    rig.write(kSequencer, 0x10, 0x5A);
    EXPECT_EQ(rig.read(kSequencer, 0x10), c.open ? 0x5A : 0x00);
    rig.write(kSequencer, 0x08, 0x00);
    // Both strap bits are written as ones, yet bit 0 reads back as 0.
    rig.write(kSequencer, 0x1E, 0x03);
    EXPECT_EQ(rig.read(kSequencer, 0x08), 0x21) << "the version is read-only";
    EXPECT_EQ(rig.read(kSequencer, 0x1E) & 0x03, 0x02) << "512 KB strap";
  }
}

TEST(Ncr, PagingBitsPlaceTheBanks) {
  CardRig rig = Ncr("ncr-77c22e", 1024);
  rig.core().loadStandardMode(0x13);
  rig.write(kSequencer, 0x05, 0x01);
  // The banks count 4 KB units, so 20h is 20000h and 40h is 40000h.
  rig.write(kSequencer, 0x18, 0x20);
  rig.write(kSequencer, 0x1C, 0x40);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0) << "SR1E bit 4 clear: the plain VGA window";
  rig.write(kSequencer, 0x1E, 0x10);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x20000);
  EXPECT_EQ(rig.readOffset(0xA0000), 0x20000);
  EXPECT_EQ(rig.writeOffset(0xB0000), -1) << "GR06 opens 64 KB";
  // Bit 2 separates the banks: SR18 now serves writes only and SR1C reads. Without it SR18 served
  // both.
  rig.write(kSequencer, 0x1E, 0x14);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x20000);
  EXPECT_EQ(rig.readOffset(0xA0000), 0x40000);
  // B0000h now continues the bank of A0000h instead of being unmapped: writes reach 20000h +
  // 1F000h, reads 40000h + 10000h.
  rig.write(kSequencer, 0x20, 0x01);
  EXPECT_EQ(rig.writeOffset(0xBF000), 0x3F000) << "one 128 KB window";
  EXPECT_EQ(rig.readOffset(0xB0000), 0x50000);
  // F8000h + 1F000h is 117000h, which wraps to 17000h.
  rig.write(kSequencer, 0x18, 0xF8);
  EXPECT_EQ(rig.writeOffset(0xBF000), (0xF8000 + 0x1F000) % 0x100000) << "wraps at 1 MB";
}

}  // namespace
}  // namespace vpc::testing
