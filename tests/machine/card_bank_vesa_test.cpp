// The Cirrus Logic 54xx VESA BIOS works through the chip's own registers, so that what it
// sets and what the library's chip routines set are one state: the packed-pixel mode and
// the mode's clock on VCLK3, banks in GR09 in the units the BIOS reports, the display
// start in CR0C/CR0D with CR1B/CR1D and the line length in CR13 with CR1B bit 4.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "machine/cards/card.h"
#include "vesa_fixture.h"

namespace vpc::testing {
namespace {

uint8_t Reg(VesaMachine& machine, uint16_t port, uint8_t index) {
  machine.pc->outByte(port, index);
  return machine.pc->inByte(uint16_t(port + 1));
}

void SetReg(VesaMachine& machine, uint16_t port, uint8_t index, uint8_t value) {
  machine.pc->outByte(port, index);
  machine.pc->outByte(uint16_t(port + 1), value);
}

TEST(CardBankVesa, ModeSetProgramsTheChip) {
  struct Case {
    const char* card;
    uint16_t mode;
    uint32_t clock_hz;
    uint8_t granularity_bit;  // GR0B bit 5
  };
  for (const Case& c :
       {Case{"cirrus-gd5434", 0x101, 25175000, 0x20}, Case{"cirrus-gd5434", 0x105, 65000000, 0x20},
        Case{"cirrus-gd5422", 0x103, 40000000, 0x00}}) {
    SCOPED_TRACE(std::string(c.card) + " mode " + std::to_string(c.mode));
    VesaMachine machine{c.card};
    ASSERT_EQ(machine.call(0x4F01, 0, c.mode).ax, kVbeOk);
    EXPECT_EQ(machine.bufferWord(4), c.granularity_bit ? 16 : 4);
    ASSERT_EQ(machine.setMode(c.mode), kVbeOk);
    SetReg(machine, 0x3C4, 0x06, 0x12);
    EXPECT_EQ(Reg(machine, 0x3C4, 0x07) & 0x01, 0x01) << "packed 256 colours";
    EXPECT_EQ((machine.pc->vga().miscOutput() >> 2) & 3, 3) << "VCLK3";
    const uint32_t clock = machine.pc->card().displayExtensions().dot_clock_hz;
    EXPECT_NEAR(double(clock), double(c.clock_hz), c.clock_hz * 0.005);
    EXPECT_EQ(Reg(machine, 0x3CE, 0x0B), c.granularity_bit);
    EXPECT_EQ(Reg(machine, 0x3CE, 0x09), 0x00);

    ASSERT_EQ(machine.setMode(0x03), kVbeOk);
    EXPECT_EQ(Reg(machine, 0x3C4, 0x07) & 0x01, 0x00);
    EXPECT_EQ(machine.pc->card().displayExtensions().dot_clock_hz, 0u) << "the VGA's crystals";
    EXPECT_FALSE(machine.pc->renderFrame().graphics);
  }
}

TEST(CardBankVesa, BiosAndChipRegistersAreOneState) {
  VesaMachine machine{"cirrus-gd5434", 4096};
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  SetReg(machine, 0x3C4, 0x06, 0x12);

  // Banks: 4F05h writes GR09 in 16 KB units, and reads back what the chip's own routine left.
  ASSERT_EQ(machine.setBank(0, 0xC3), kVbeOk);
  EXPECT_EQ(Reg(machine, 0x3CE, 0x09), 0xC3);
  machine.writeWindow(0xA0010, 0x77);
  EXPECT_EQ(machine.videoByte(0xC3 * 0x4000 + 0x10), 0x77);
  SetReg(machine, 0x3CE, 0x09, 0x21);
  EXPECT_EQ(machine.call(0x4F05, 0x0100).dx, 0x21);

  // Display start: row 3000 of 1024 bytes lies past 2 MB, in CR1B bits 0, 2, 3 and CR1D.
  ASSERT_EQ(machine.call(0x4F06, 0x00, 1024).ax, kVbeOk);
  ASSERT_EQ(machine.call(0x4F07, 0x00, 0, 3000).ax, kVbeOk);
  const uint32_t address = 3000 * 1024 / 4;
  EXPECT_EQ(machine.pc->vga().startAddress(), address);
  EXPECT_EQ(Reg(machine, 0x3D4, 0x1B) & 0x0D,
            ((address >> 16) & 1) | ((address >> 17) & 1) << 2 | ((address >> 18) & 1) << 3);
  EXPECT_EQ(Reg(machine, 0x3D4, 0x1D) & 0x80, ((address >> 19) & 1) << 7);
  EXPECT_EQ(machine.pc->vga().snapshot().start_byte, 3000u * 1024);

  // A line of 2048 bytes needs offset bit 8 (CR1B bit 4); one of 4096 is past the register.
  ASSERT_EQ(machine.call(0x4F06, 0x02, 2048).ax, kVbeOk);
  EXPECT_EQ(Reg(machine, 0x3D4, 0x13), 0x00);
  EXPECT_EQ(Reg(machine, 0x3D4, 0x1B) & 0x10, 0x10);
  EXPECT_EQ(machine.pc->vga().snapshot().line_bytes, 2048u);
  EXPECT_NE(machine.call(0x4F06, 0x02, 4096).ax, kVbeOk);
  EXPECT_EQ(machine.pc->vga().snapshot().line_bytes, 2048u);
}

TEST(CardBankVesa, DisplayStartStopsAtTheChipsStartBits) {
  // The GD-5422 has start bits 16 and 17 only: 1 MB in 4-byte units.
  VesaMachine machine{"cirrus-gd5422", 1024};
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  ASSERT_EQ(machine.call(0x4F07, 0x00, 0, 1000).ax, kVbeOk);
  EXPECT_EQ(machine.pc->vga().snapshot().start_byte, 1000u * 640);
  EXPECT_TRUE(machine.pc->card().setDisplayStart(0xFFFFC));
  EXPECT_FALSE(machine.pc->card().setDisplayStart(0x100000));
}

}  // namespace
}  // namespace vpc::testing
