// The Chips & Technologies model: setup mode and its ports, the XR registers, the BIOS
// query, banks and display extensions.
#include <gtest/gtest.h>

#include <string_view>

#include "card_test_rig.h"
#include "machine/cards/chips_technologies.h"

namespace vpc::testing {
namespace {

// Builds Chips & Technologies cards from their variant table and checks what a program sees: what
// port and index reads return, which video memory offset a CPU address reaches, and what the BIOS
// call and display extensions report. The XR registers stay silent until 103h is written in setup
// mode, so the tests that write them first call EnableXr with the setup port of the chip. Each
// chip tried gets a rig of its own, so no setting carries over from one to the next.
CardRig Chips(const ChipsVariant& variant, uint32_t vram_kb) {
  return CardRig(CreateChipsCard(variant, vram_kb), vram_kb);
}
CardRig Chips(std::string_view chip, uint32_t vram_kb) {
  return Chips(*FindVariant(ChipsVariants(), chip), vram_kb);
}

// Port 103h is decoded only in setup mode, so the order is fixed: 18h enters it, 103h takes the
// enable byte, and 08h leaves it again.
void EnableXr(CardRig& rig, uint16_t setup_port, uint8_t enable = 0x80) {
  rig.out(setup_port, 0x18);
  rig.out(0x103, enable);
  rig.out(setup_port, 0x08);
}

TEST(ChipsTech, SetupPortsAnswerOnlyInSetupMode) {
  for (uint16_t setup_port : {uint16_t(0x46E8), uint16_t(0x94), uint16_t(0x3C3)}) {
    SCOPED_TRACE(setup_port);
    // A copy, so that changing the setup port leaves the shared table as it was.
    ChipsVariant variant = *FindVariant(ChipsVariants(), "ct-65545");
    variant.setup_port = setup_port;
    CardRig rig = Chips(variant, 1024);
    EXPECT_EQ(rig.in(setup_port), 0x08);
    EXPECT_EQ(rig.in(0x104), 0xFF);
    rig.out(0x103, 0x80);  // not decoded outside setup mode
    rig.out(setup_port, 0x18);
    EXPECT_EQ(rig.in(0x104), 0xA5);
    // 00h here shows that the 80h written before setup mode was dropped, not held back.
    EXPECT_EQ(rig.in(0x103), 0x00);
    rig.out(0x103, 0xC0);
    EXPECT_EQ(rig.in(0x103), 0xC0);
    rig.out(0x104, 0x00);
    EXPECT_EQ(rig.in(0x104), 0xA5) << "the global ID is read-only";
    rig.out(setup_port, 0x08);
    EXPECT_EQ(rig.in(0x103), 0xFF);
  }
}

TEST(ChipsTech, Port103PlacesAndEnablesTheXrRegisters) {
  CardRig rig = Chips("ct-65545", 1024);
  EXPECT_EQ(rig.read(0x3D6, 0x00), 0xFF) << "off until 103h bit 7";
  EnableXr(rig, 0x3C3, 0x80);
  EXPECT_EQ(rig.read(0x3D6, 0x00), 0xD8);
  EXPECT_EQ(rig.read(0x3B6, 0x00), 0xFF);
  // C0h is the enable bit 7 plus bit 6, which moves the index and data pair from 3D6h to 3B6h; the
  // old address then reads FFh.
  EnableXr(rig, 0x3C3, 0xC0);
  EXPECT_EQ(rig.read(0x3B6, 0x00), 0xD8);
  EXPECT_EQ(rig.read(0x3D6, 0x00), 0xFF);
  rig.out(0x3B6, 0xFF);
  EXPECT_EQ(rig.in(0x3B6), 0x7F) << "seven index bits";
}

TEST(ChipsTech, VersionAndMemoryStrapAreReadOnly) {
  struct Case {
    std::string_view chip;
    uint32_t vram_kb;
    uint8_t version;
    uint8_t memory_code;
  };
  for (const Case& c : {Case{"ct-82c451", 256, 0x00, 0}, Case{"ct-82c452", 512, 0x10, 1},
                        Case{"ct-82c453", 1024, 0x30, 2}, Case{"ct-65548", 1024, 0xE0, 2}}) {
    SCOPED_TRACE(c.chip);
    CardRig rig = Chips(c.chip, c.vram_kb);
    const uint16_t setup = FindVariant(ChipsVariants(), c.chip)->setup_port;
    EnableXr(rig, setup);
    rig.write(0x3D6, 0x00, 0x55);
    rig.write(0x3D6, 0x04, 0xFF);
    EXPECT_EQ(rig.read(0x3D6, 0x00), c.version);
    // Only the low two bits are the strap, and the upper six keep the FFh written: 512 KB has code
    // 1 and reads FDh.
    EXPECT_EQ(rig.read(0x3D6, 0x04), 0xFC | c.memory_code);
  }
}

TEST(ChipsTech, BiosReportsControllerInformation) {
  struct Case {
    std::string_view chip;
    uint32_t vram_kb;
    uint32_t bx;
  };
  for (const Case& c : {Case{"ct-82c451", 256, 0x0000}, Case{"ct-65530", 512, 0x0180},
                        Case{"ct-65545", 1024, 0x02D8}}) {
    CardRig rig = Chips(c.chip, c.vram_kb);
    svga::CpuRegisters regs;
    regs.eax = 0x5F00;
    // The upper half is filled so that the check also catches a call that changes more than BX:
    // 2D8h must give 123402D8h.
    regs.ebx = 0x12340000;
    ASSERT_TRUE(rig.card().videoBiosCall(regs));
    EXPECT_EQ(regs.eax, 0x005Fu);
    EXPECT_EQ(regs.ebx, 0x12340000u | c.bx);
  }
  CardRig rig = Chips("ct-65545", 1024);
  svga::CpuRegisters other;
  other.eax = 0x5F01;
  EXPECT_FALSE(rig.card().videoBiosCall(other));
  EXPECT_EQ(other.eax, 0x5F01u);
}

TEST(ChipsTech, BankStyles) {
  {
    CardRig rig = Chips("ct-82c451", 256);
    rig.selectMemoryMap(1);
    EnableXr(rig, 0x46E8);
    rig.write(0x3D6, 0x0B, 0x03);  // 64 KB bank 3
    EXPECT_EQ(rig.readOffset(0xA0000), 0x30000);
    rig.write(0x3D6, 0x10, 0x05);
    EXPECT_EQ(rig.read(0x3D6, 0x10), 0x00) << "no XR10 on the 82C451";
  }
  {
    CardRig rig = Chips("ct-82c452", 1024);
    rig.selectMemoryMap(1);
    EnableXr(rig, 0x46E8);
    rig.write(0x3D6, 0x10, 0x05);  // 16 KB units
    // 5 x 4000h is 14000h, and the address lies 8000h into the single 64 KB window, so it reaches
    // 1C000h.
    EXPECT_EQ(rig.readOffset(0xA8000), 0x14000 + 0x8000);
  }
  CardRig rig = Chips("ct-65545", 1024);
  rig.selectMemoryMap(1);
  EnableXr(rig, 0x3C3);
  rig.write(0x3D6, 0x10, 0x05);  // 4 KB units
  // XR11 has no effect yet: with one window the write at A8000h still follows XR10, and only XR0B
  // = 02h below brings XR11 in.
  rig.write(0x3D6, 0x11, 0x40);
  EXPECT_EQ(rig.writeOffset(0xA8000), 0x5000 + 0x8000);
  rig.write(0x3D6, 0x0B, 0x02);  // two 32 KB windows
  EXPECT_EQ(rig.writeOffset(0xA0000), 0x5000);
  // The second window counts from its own start, so 40h x 1000h is reached with no 8000h added.
  EXPECT_EQ(rig.readOffset(0xA8000), 0x40000);

  // Of the FFh only two bits count, as start address bits 16 and 17, which makes 30000h.
  rig.write(0x3D6, 0x0C, 0xFF);
  rig.write(0x3D6, 0x0D, 0x01);
  rig.write(0x3D6, 0x28, 0x10);
  const DisplayExtensions extensions = rig.card().displayExtensions();
  EXPECT_EQ(extensions.start_address_high, 0x30000u);
  EXPECT_EQ(extensions.offset_high, 0x100u);
  EXPECT_TRUE(extensions.packed_pixel_8bpp);
}

}  // namespace
}  // namespace vpc::testing
