// The MXIC model: the SR A7 key, the read-only ID and strap, and the SR C5 nibbles that map
// the window once SR65 bit 6 puts them into effect.
#include <gtest/gtest.h>

#include "card_test_rig.h"
#include "machine/cards/mxic.h"

namespace vpc::testing {
namespace {

TEST(Mxic, KeyIdAndStrap) {
  struct Case {
    uint8_t key;
    bool open;
  };
  for (const Case& c :
       {Case{0x00, false}, Case{0x87, true}, Case{0x86, false}, Case{0x8F, false}}) {
    SCOPED_TRACE(c.key);
    CardRig rig(CreateMxicCard(*MxicVariantOf("mxic-86000"), 512), 512);
    rig.write(kSequencer, 0xA7, c.key);
    EXPECT_EQ(rig.read(kSequencer, 0xA7), c.key);
    rig.write(kSequencer, 0xC5, 0x5A);
    EXPECT_EQ(rig.read(kSequencer, 0xC5), c.open ? 0x5A : 0x00);
    rig.write(kSequencer, 0x26, 0x00);
    rig.write(kSequencer, 0xC2, 0xFF);
    EXPECT_EQ(rig.read(kSequencer, 0x26), 0x01);
    EXPECT_EQ(rig.read(kSequencer, 0xC2) & 0x0C, 0x04) << "512 KB strap";
  }
}

TEST(Mxic, BankNibbles) {
  CardRig rig(CreateMxicCard(*MxicVariantOf("mxic-86010"), 1024), 1024);
  rig.core().loadStandardMode(0x13);
  rig.write(kSequencer, 0xA7, 0x87);
  rig.write(kSequencer, 0xC5, 0x73);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0) << "SR65 bit 6 clear: the first 64 KB";
  rig.write(kSequencer, 0x65, 0x40);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x30000);
  EXPECT_EQ(rig.readOffset(0xA0000), 0x30000);
  rig.write(kSequencer, 0xC3, 0x04);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x30000);
  EXPECT_EQ(rig.readOffset(0xAF000), 0x7F000);
  rig.write(kSequencer, 0xA7, 0x00);
  rig.write(kSequencer, 0xC5, 0x00);
  EXPECT_EQ(rig.readOffset(0xA0000), 0x70000) << "locked again: the banks stay";
}

}  // namespace
}  // namespace vpc::testing
