// The IIT AGX model: the Trident-type register modes of its VGA core and the XGA-style
// aperture at 2160h-216Fh.
#include <gtest/gtest.h>

#include "card_test_rig.h"
#include "machine/cards/iit.h"

namespace vpc::testing {
namespace {

TEST(Iit, RegisterModesOfTheVgaCore) {
  CardRig rig(CreateIitCard(*IitVariantOf("iit-agx014"), 1024), 1024);
  // Writing SR0B selects the old mode and reading it selects the new one, so the order of the
  // accesses decides which SR0E is reached.
  rig.write(kSequencer, 0x0B, 0x55);  // any write: old mode
  rig.write(kSequencer, 0x0E, 0x30);
  EXPECT_EQ(rig.read(kSequencer, 0x0E), 0x30) << "old mode stores as written";
  EXPECT_EQ(rig.read(kSequencer, 0x0B), 0x02) << "the version, and the new mode";
  rig.write(kSequencer, 0x0E, 0x00);
  EXPECT_EQ(rig.read(kSequencer, 0x0E), 0x02) << "bit 1 inverted";
  rig.write(kSequencer, 0x0E, 0x02);
  EXPECT_EQ(rig.read(kSequencer, 0x0E), 0x00);
  rig.write(kSequencer, 0x0B, 0x00);
  // SR0B must not be read before this check, as that would switch back to the new mode and its
  // separate SR0E.
  EXPECT_EQ(rig.read(kSequencer, 0x0E), 0x30) << "the old-mode register kept its value";
}

TEST(Iit, ApertureInTheExtendedGraphicsMode) {
  CardRig rig(CreateIitCard(*IitVariantOf("iit-agx014"), 1024), 1024);
  rig.core().loadStandardMode(0x13);
  rig.out(0x2168, 0xFF);
  EXPECT_EQ(rig.in(0x2168), 0x3F) << "six index bits";
  // Bank 5 is 5 * 64 KB = 50000h. It is set while the aperture is off and takes effect once 2160h
  // is written.
  rig.out(0x2168, 0x05);
  rig.out(0x2161, 0x01);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0) << "VGA mode: the aperture is off";
  rig.out(0x2160, 0x04);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x50000);
  EXPECT_EQ(rig.readOffset(0xAF000), 0x5F000);
  rig.out(0x2161, 0x02);
  EXPECT_EQ(rig.writeOffset(0xB0000), 0x50000) << "the aperture at B0000h";
  // -1 means that nothing is mapped at this address: the aperture has moved and left A0000h empty.
  EXPECT_EQ(rig.writeOffset(0xA0000), -1);
  // 11h is 110000h, one bank past the end of the 1 MB.
  rig.out(0x2168, 0x11);
  EXPECT_EQ(rig.readOffset(0xB0000), 0x10000) << "wraps at 1 MB";
}

}  // namespace
}  // namespace vpc::testing
