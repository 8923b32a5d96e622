// The Western Digital model: the three keys, the registers each generation has, the memory
// straps, the banks and the display-start bits.
#include <gtest/gtest.h>

#include <string_view>

#include "card_test_rig.h"
#include "machine/cards/western_digital.h"

namespace vpc::testing {
namespace {

CardRig Wd(std::string_view chip, uint32_t vram_kb) {
  // The variant lookup is dereferenced directly, so the chip name has to be one that WdVariants()
  // contains. The card and the rig are given the same memory size.
  return CardRig(CreateWdCard(*FindVariant(WdVariants(), chip), vram_kb), vram_kb);
}

// Writes FFh and then 00h; true when both stuck in the bits of `mask`.
bool Sticks(CardRig& rig, uint16_t port, uint8_t index, uint8_t mask) {
  // Both values are needed: a register that reads a constant FFh fails the second check, and one
  // that reads zero fails the first. The old value is put back so that a probe does not disturb
  // the checks after it.
  const uint8_t old = rig.read(port, index);
  rig.write(port, index, 0xFF);
  const bool set = (rig.read(port, index) & mask) == mask;
  rig.write(port, index, 0x00);
  const bool cleared = (rig.read(port, index) & mask) == 0;
  rig.write(port, index, old);
  return set && cleared;
}

TEST(WesternDigital, EachKeyGuardsItsOwnGroup) {
  CardRig rig = Wd("wd-90c31", 1024);
  struct Register {
    uint16_t port;
    uint8_t index;
  };
  // One register stands for each group: a bank register, a CRTC scratch register and a sequencer
  // register. With no key written yet, all three have to refuse writes.
  const Register bank_a{kGraphics, 0x09}, scratch{kCrtc, 0x2B}, memory_interface{kSequencer, 0x10};
  EXPECT_FALSE(Sticks(rig, bank_a.port, bank_a.index, 0x7F));
  EXPECT_FALSE(Sticks(rig, scratch.port, scratch.index, 0xFF));
  EXPECT_FALSE(Sticks(rig, memory_interface.port, memory_interface.index, 0xFF));

  struct Case {
    uint16_t key_port;
    uint8_t key_index;
    uint8_t key;
    bool bank_open, scratch_open, sequencer_open;
  };
  // Each row writes one key and then probes all three groups, so a key that opened a neighbouring
  // group would show up too. 17h fails because its low three bits are 7, not 5, while 0Dh passes
  // with 5. For the sequencer, 48h and FFh both have bits 3 and 6 set; 40h lacks bit 3.
  for (const Case& c : {
           Case{kGraphics, 0x0F, 0x05, true, false, false},
           Case{kGraphics, 0x0F, 0x17, false, false, false},
           Case{kGraphics, 0x0F, 0x0D, true, false, false},  // only bits 0-2 are the key
           Case{kCrtc, 0x29, 0x85, false, true, false},
           Case{kCrtc, 0x29, 0x05, false, false, false},  // bit 7 belongs to the key
           Case{kCrtc, 0x29, 0x8D, false, false, false},  // so does bit 3
           Case{kSequencer, 0x06, 0x48, false, false, true},
           Case{kSequencer, 0x06, 0xFF, false, false, true},
           Case{kSequencer, 0x06, 0x40, false, false, false},
       }) {
    SCOPED_TRACE(c.key);
    rig.write(c.key_port, c.key_index, c.key);
    EXPECT_EQ(rig.read(c.key_port, c.key_index), c.key) << "the keys read back";
    EXPECT_EQ(Sticks(rig, bank_a.port, bank_a.index, 0x7F), c.bank_open);
    EXPECT_EQ(Sticks(rig, scratch.port, scratch.index, 0xFF), c.scratch_open);
    EXPECT_EQ(Sticks(rig, memory_interface.port, memory_interface.index, 0xFF), c.sequencer_open);
    // Zero matches none of the keys, so the group is locked again and the next row starts with
    // everything closed.
    rig.write(c.key_port, c.key_index, 0x00);
  }
}

TEST(WesternDigital, RegistersEachGenerationHas) {
  struct Case {
    std::string_view chip;
    bool scratch_pad;       // CR2B
    bool display_config;    // SR07 bits 4-7
    bool memory_interface;  // SR10
    bool pr34;              // SR14 bits 0-3
    uint8_t panel_control;  // CR31 bits that stick
  };
  // For the panel register the row gives the bits that survive a write of FFh: 07h is bits 0-2,
  // and 97h adds bits 4 and 7. Chips without it read 00h.
  for (const Case& c : {Case{"wd-pvga1a", false, false, false, false, 0x00},
                        Case{"wd-90c00", true, false, false, false, 0x00},
                        Case{"wd-90c11", true, true, true, false, 0x00},
                        Case{"wd-90c20", true, true, false, false, 0x07},
                        Case{"wd-90c20a", true, true, false, false, 0x97},
                        Case{"wd-90c22", true, true, false, false, 0xFF},
                        Case{"wd-90c26", true, true, true, true, 0xFF},
                        Case{"wd-90c33", true, true, true, true, 0x00}}) {
    SCOPED_TRACE(c.chip);
    CardRig rig = Wd(c.chip, 512);
    // All three keys are opened first. A register that does not hold its value is then absent on
    // this chip and not merely locked.
    rig.write(kGraphics, 0x0F, 0x05);
    rig.write(kCrtc, 0x29, 0x85);
    rig.write(kSequencer, 0x06, 0x48);
    EXPECT_EQ(Sticks(rig, kCrtc, 0x2B, 0xFF), c.scratch_pad);
    EXPECT_EQ(Sticks(rig, kSequencer, 0x07, 0xF0), c.display_config);
    EXPECT_EQ(Sticks(rig, kSequencer, 0x10, 0xFF), c.memory_interface);
    EXPECT_EQ(Sticks(rig, kSequencer, 0x14, 0x0F), c.pr34);
    rig.write(kCrtc, 0x31, 0xFF);
    EXPECT_EQ(rig.read(kCrtc, 0x31), c.panel_control);
  }
}

TEST(WesternDigital, IdDigitsAndMemoryStraps) {
  struct Case {
    std::string_view chip;
    uint32_t vram_kb;
    uint8_t id_high, id_low;  // CR36, CR37
    uint8_t pr1_strap;        // GR0B bits 6-7
    uint8_t cr3e_strap;       // CR3E bit 7
  };
  // PR1 bits 6-7 read 1 for 256 KB, 2 for 512 KB and 3 for 1 MB. 2 MB keeps the 3 and is told
  // apart by CR3E bit 7. The ID registers hold the chip's last two digits as ASCII characters, or
  // 0 on the chips without them.
  for (const Case& c :
       {Case{"wd-90c00", 256, 0x00, 0x00, 0x40, 0x00},
        Case{"wd-90c11", 512, 0x00, 0x00, 0x80, 0x00}, Case{"wd-90c27", 1024, '3', '7', 0xC0, 0x00},
        Case{"wd-90c31", 1024, '3', '1', 0xC0, 0x00},
        Case{"wd-90c33", 2048, '3', '3', 0xC0, 0x80}}) {
    SCOPED_TRACE(c.chip);
    CardRig rig = Wd(c.chip, c.vram_kb);
    rig.write(kGraphics, 0x0F, 0x05);
    rig.write(kCrtc, 0x29, 0x85);
    // Zeros are written with the groups unlocked, so what reads back afterwards comes from the
    // straps and the fixed ID and not from the last write.
    rig.write(kGraphics, 0x0B, 0x00);
    rig.write(kCrtc, 0x36, 0x00);
    rig.write(kCrtc, 0x3E, 0x00);
    EXPECT_EQ(rig.read(kCrtc, 0x36), c.id_high);
    EXPECT_EQ(rig.read(kCrtc, 0x37), c.id_low);
    EXPECT_EQ(rig.read(kGraphics, 0x0B) & 0xC0, c.pr1_strap);
    EXPECT_EQ(rig.read(kCrtc, 0x3E) & 0x80, c.cr3e_strap);
  }
}

TEST(WesternDigital, BankArrangements) {
  CardRig rig = Wd("wd-90c33", 2048);
  // Memory map 1 is the VGA's 64 KB window at A0000h, the range that all the addresses below fall
  // in.
  rig.selectMemoryMap(1);
  rig.write(kGraphics, 0x0F, 0x05);
  rig.write(kSequencer, 0x06, 0x48);
  // Banks count 4 KB units: 12h gives 12000h and 34h gives 34000h.
  rig.write(kGraphics, 0x09, 0x12);  // PR0A
  rig.write(kGraphics, 0x0A, 0x34);  // PR0B
  EXPECT_EQ(rig.readOffset(0xA0000), 0x12000);
  EXPECT_EQ(rig.writeOffset(0xA8000), 0x12000 + 0x8000) << "PR0A maps the whole window";

  // The upper half counts from its own start, so A8000h lands on 34000h and not on 3C000h.
  rig.write(kGraphics, 0x0B, 0x08);  // PR1 bit 3: PR0B maps the upper half
  EXPECT_EQ(rig.readOffset(0xA0000), 0x12000);
  EXPECT_EQ(rig.readOffset(0xA8000), 0x34000);

  // PR1 bit 3 is still set, yet A8000h now reads from 12000h + 8000h: the read/write split takes
  // precedence over the split into halves.
  rig.write(kSequencer, 0x11, 0x80);  // PR31 bit 7: PR0A reads, PR0B writes
  EXPECT_EQ(rig.readOffset(0xA8000), 0x12000 + 0x8000);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x34000);

  // A ninth bit is worth 256 * 4 KB = 100000h, added to the read bank and the write bank alike.
  rig.write(kSequencer, 0x14, 0xC0);  // the ninth bank bit of both banks
  EXPECT_EQ(rig.readOffset(0xA0000), 0x112000);
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x134000);

  // Locking stops further writes but leaves the banks in force. Had the 00h been taken, the read
  // would land on 100000h.
  rig.write(kGraphics, 0x0F, 0x00);  // locked: bank writes are ignored
  rig.write(kGraphics, 0x09, 0x00);
  EXPECT_EQ(rig.readOffset(0xA0000), 0x112000);
}

TEST(WesternDigital, DisplayStartBits) {
  CardRig rig = Wd("wd-90c33", 1024);
  rig.write(kGraphics, 0x0F, 0x05);
  rig.write(kCrtc, 0x29, 0x85);
  // PR3 bits 3-4 become start bits 16-17, so 18h gives 30000h. CR3E bit 6 then adds bit 18,
  // 40000h, without disturbing them, for 70000h in all.
  rig.write(kGraphics, 0x0D, 0x18);
  EXPECT_EQ(rig.card().displayExtensions().start_address_high, 0x30000u);
  rig.write(kCrtc, 0x3E, 0x40);
  EXPECT_EQ(rig.card().displayExtensions().start_address_high, 0x70000u);
}

}  // namespace
}  // namespace vpc::testing
