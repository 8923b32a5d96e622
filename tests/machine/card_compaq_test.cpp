// The Compaq model: the GR0F keys, ID and configuration registers, banks and display bits.
#include <gtest/gtest.h>

#include <string_view>

#include "card_test_rig.h"
#include "machine/cards/compaq.h"

namespace vpc::testing {
namespace {

CardRig Compaq(std::string_view chip, uint32_t vram_kb) {
  return CardRig(CreateCompaqCard(*FindVariant(CompaqVariants(), chip), vram_kb), vram_kb);
}

// Writes FFh and then 00h and returns true only if both read back whole, so a register that holds
// just some of its bits counts as closed. The old value goes back last, so one probe does not
// leave its test value in place for the next.
bool Sticks(CardRig& rig, uint8_t index) {
  const uint8_t old = rig.read(kGraphics, index);
  rig.write(kGraphics, index, 0xFF);
  const bool set = rig.read(kGraphics, index) == 0xFF;
  rig.write(kGraphics, index, 0x00);
  const bool cleared = rig.read(kGraphics, index) == 0x00;
  rig.write(kGraphics, index, old);
  return set && cleared;
}

TEST(Compaq, KeysOpenTheirRegisterSets) {
  CardRig rig = Compaq("compaq-qv1024", 1024);
  struct Case {
    uint8_t key;
    bool banks_open;
    bool configuration_open;
  };
  // 15h has the same low nibble as 05h yet opens nothing, so the upper bits of the key count too.
  // 0Fh opens both sets, 05h the banks alone.
  for (const Case& c : {Case{0x00, false, false}, Case{0x05, true, false}, Case{0x0F, true, true},
                        Case{0x06, false, false}, Case{0x15, false, false}}) {
    SCOPED_TRACE(c.key);
    rig.write(kGraphics, 0x0F, c.key);
    EXPECT_EQ(rig.read(kGraphics, 0x0F), c.key);
    EXPECT_EQ(Sticks(rig, 0x45), c.banks_open);
    EXPECT_EQ(Sticks(rig, 0x50), c.configuration_open);
  }
}

TEST(Compaq, IdAndConfigurationRegisters) {
  struct Case {
    std::string_view chip;
    uint32_t vram_kb;
    uint8_t id;
    uint8_t memory;   // GR54
    uint8_t is_1280;  // GR56 bit 2
  };
  for (const Case& c :
       {Case{"compaq-ivgs", 256, 0x18, 0x00, 0}, Case{"compaq-avga", 512, 0x28, 0x00, 0},
        Case{"compaq-qv1024", 512, 0x30, 0x02, 0}, Case{"compaq-qv1024", 1024, 0x30, 0x00, 0},
        Case{"compaq-qv1280", 2048, 0x70, 0x08, 4}}) {
    SCOPED_TRACE(c.chip);
    CardRig rig = Compaq(c.chip, c.vram_kb);
    // The key goes in first, so that the writes below meet an open register set. Each then writes
    // bits opposite to the expected ones: 00h over an ID such as 30h, FFh over a GR54 of at most
    // 08h.
    rig.write(kGraphics, 0x0F, 0x0F);
    rig.write(kGraphics, 0x0C, 0x00);
    rig.write(kGraphics, 0x54, 0xFF);
    rig.write(kGraphics, 0x56, 0x00);
    EXPECT_EQ(rig.read(kGraphics, 0x0C), c.id);
    EXPECT_EQ(rig.read(kGraphics, 0x54), c.memory);
    EXPECT_EQ(rig.read(kGraphics, 0x56) & 0x04, c.is_1280);
  }
}

TEST(Compaq, BanksAndGranularity) {
  CardRig rig = Compaq("compaq-qv1280", 2048);
  rig.selectMemoryMap(1);
  rig.write(kGraphics, 0x0F, 0x05);
  // GR45 and GR46 count 4 KB units here: 10h is 10000h and 20h is 20000h.
  rig.write(kGraphics, 0x45, 0x10);
  rig.write(kGraphics, 0x46, 0x20);
  EXPECT_EQ(rig.readOffset(0xA8000), 0x10000 + 0x8000) << "GR45 maps the whole window";
  // GR40 bit 0 splits the window into 32 KB halves, GR45 for A0000h and GR46 for A8000h. The
  // second half starts at its own bank, so the 8000h is no longer added.
  rig.write(kGraphics, 0x40, 0x01);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x10000);
  EXPECT_EQ(rig.readOffset(0xA8000), 0x20000);
  rig.write(kGraphics, 0x42, 0x80);  // 16 KB units on the QVision 1280
  // The bank value is unchanged and only its unit grows: 20h * 4000h = 80000h.
  EXPECT_EQ(rig.readOffset(0xA8000), 0x80000);

  CardRig avga = Compaq("compaq-avga", 512);
  avga.selectMemoryMap(1);
  avga.write(kGraphics, 0x0F, 0x05);
  avga.write(kGraphics, 0x42, 0x80);
  avga.write(kGraphics, 0x45, 0x10);
  EXPECT_EQ(avga.read(kGraphics, 0x42), 0x00) << "no 16 KB granularity on the AVGA";
  // The unit stays at 4 KB, so 10h gives 10000h; with 16 KB units it would be 40000h.
  EXPECT_EQ(avga.readOffset(0xA0000), 0x10000);
}

TEST(Compaq, DisplayStartAndOffsetBits) {
  CardRig rig = Compaq("compaq-qv1024", 1024);
  rig.write(kGraphics, 0x0F, 0x05);
  // 0Dh is 1101b: bits 2-3 hold 3, which becomes 30000h of the start address, and bit 0 becomes
  // 100h of the offset.
  rig.write(kGraphics, 0x42, 0x0D);
  const DisplayExtensions extensions = rig.card().displayExtensions();
  EXPECT_EQ(extensions.start_address_high, 0x30000u);
  EXPECT_EQ(extensions.offset_high, 0x100u);
}

}  // namespace
}  // namespace vpc::testing
