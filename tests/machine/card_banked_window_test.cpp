// Bank arrangements over every window the memory map select opens, and the VGA's memory
// enable, through one chip model.
#include <gtest/gtest.h>

#include "card_test_rig.h"
#include "machine/cards/cirrus_54xx.h"
#include "machine/memory/window_map.h"

namespace vpc::testing {
namespace {

CardRig Cirrus() {
  return CardRig(CreateCirrus54Card(*FindVariant(Cirrus54Variants(), "cirrus-gd5434"), 2048), 2048);
}

TEST(BankedWindow, HalvesFollowTheOpenWindow) {
  struct Case {
    int map;                // GR06 bits 2-3
    uint32_t lower, upper;  // first addresses of the two halves
    uint32_t outside;       // an address the window does not cover
  };
  for (const Case& c :
       {Case{0, 0xA0000, 0xB0000, 0xC0000 - 0x1000}, Case{1, 0xA0000, 0xA8000, 0xB0000},
        Case{2, 0xB0000, 0xB4000, 0xB8000}, Case{3, 0xB8000, 0xBC000, 0xB0000}}) {
    SCOPED_TRACE(c.map);
    CardRig rig = Cirrus();
    rig.write(kSequencer, 0x06, 0x12);
    rig.selectMemoryMap(c.map);
    rig.write(kGraphics, 0x0B, 0x01);
    rig.write(kGraphics, 0x09, 0x02);
    rig.write(kGraphics, 0x0A, 0x40);
    EXPECT_EQ(rig.readOffset(c.lower), 0x2000);
    EXPECT_EQ(rig.writeOffset(c.upper), 0x40000);
    if (c.map != 0) {
      EXPECT_EQ(rig.readOffset(c.outside), kUnmappedPage);
    } else {
      EXPECT_EQ(rig.readOffset(c.outside), 0x40000 + 0xF000);
    }
  }
}

TEST(BankedWindow, NothingWhileTheVgaIsOffTheMemoryBus) {
  CardRig rig = Cirrus();
  rig.selectMemoryMap(1);
  EXPECT_EQ(rig.readOffset(0xA0000), 0);
  rig.out(0x3C2, rig.in(0x3CC) & ~0x02);
  EXPECT_EQ(rig.readOffset(0xA0000), kUnmappedPage);
  EXPECT_EQ(rig.writeOffset(0xAF000), kUnmappedPage);
}

}  // namespace
}  // namespace vpc::testing
