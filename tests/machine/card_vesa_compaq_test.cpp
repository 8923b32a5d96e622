// The Compaq QVision VESA BIOS: what 4F00h/4F01h report, and a mode set into the enhanced
// mode (GR41), where CR13 counts doublewords a line (with GR42 bit 0) and the start address
// counts doublewords (with GR42 bits 2-3), so that both the BIOS and the chip's own
// line-length and display-start routines show what they say.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "card_vesa_checks.h"
#include "vesa_fixture.h"

namespace vpc::testing {
namespace {

uint8_t Gr(VesaMachine& machine, uint8_t index) {
  machine.pc->outByte(0x3CE, index);
  return machine.pc->inByte(0x3CF);
}

void SetReg(VesaMachine& machine, uint16_t port, uint8_t index, uint8_t value) {
  machine.pc->outByte(port, index);
  machine.pc->outByte(uint16_t(port + 1), value);
}

TEST(CardVesaCompaq, ControllerAndModeInformation) {
  struct Case {
    const char* card;
    uint32_t vram_kb;
    const char* oem;
    uint16_t granularity_kb;
    bool has_107h;
  };
  const Case cases[] = {
      {"compaq-qv1024", 1024, "COMPAQ QVision 1024", 4, false},
      {"compaq-qv1280", 1024, "COMPAQ QVision 1280", 4, false},
      // Past 1 MB the 8-bit GR45 needs the 16 KB unit.
      {"compaq-qv1280", 2048, "COMPAQ QVision 1280", 16, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " " + std::to_string(c.vram_kb));
    VesaMachine machine{c.card, c.vram_kb};
    ASSERT_EQ(machine.call(0x4F00).ax, kVbeOk);
    EXPECT_EQ(machine.bufferWord(4), 0x0102);
    EXPECT_EQ(machine.string(machine.bufferDword(6)), c.oem);
    bool listed_107h = false;
    const uint32_t list = VesaMachine::Linear(machine.bufferDword(14));
    for (uint32_t at = list; machine.word(at) != 0xFFFF; at += 2) {
      listed_107h |= machine.word(at) == 0x107;
    }
    EXPECT_EQ(listed_107h, c.has_107h);
    const ReportedWindows windows = WindowsOf(machine, 0x101);
    EXPECT_EQ(machine.bufferWord(0) & 0x80, 0) << "no framebuffer";
    EXPECT_EQ(windows.a_attributes, 0x07);
    EXPECT_EQ(windows.b_attributes, 0x00);
    EXPECT_EQ(windows.granularity_bytes, c.granularity_kb * 1024u);
    EXPECT_EQ(windows.size_bytes, 65536u);
    EXPECT_EQ(windows.a_segment, 0xA000);
  }
}

TEST(CardVesaCompaq, OnlyTheQVisionHasAVesaBios) {
  for (const char* card : {"compaq-ivgs", "compaq-avga", "compaq-avport"}) {
    SCOPED_TRACE(card);
    VesaMachine machine{card};
    EXPECT_EQ(machine.call(0x4F00).ax, 0x4F00);
  }
}

TEST(CardVesaCompaq, PatternThroughTheWindowAndDisplayStart) {
  struct Case {
    const char* card;
    uint16_t mode;
    uint32_t vram_kb, width, height, start_row;
  };
  const Case cases[] = {
      {"compaq-qv1024", 0x101, 1024, 640, 480, 600},
      {"compaq-qv1024", 0x105, 1024, 1024, 768, 200},
      // 1280x1024: bit 10 of the vertical counts in GR42 bit 4, and 16 KB banks.
      {"compaq-qv1280", 0x107, 2048, 1280, 1024, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " mode " + std::to_string(c.mode));
    VesaMachine machine{c.card, c.vram_kb};
    CheckModePictureAndPanning(machine, c.mode, c.width, c.height, c.start_row);
    EXPECT_NEAR(machine.pc->vga().timing().refreshHz(), 60.0, 0.5);
  }
}

// The chip's own routines in the enhanced mode: CR13 = width / 4 with bit 8 in GR42 bit 0,
// and the start address in doublewords with bits 16-17 in GR42 bits 2-3.
TEST(CardVesaCompaq, TheChipsLineLengthAndStartUnitsHoldInTheEnhancedMode) {
  VesaMachine machine{"compaq-qv1024"};
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  EXPECT_EQ(Gr(machine, 0x41) & 0x01, 0x01) << "enhanced mode";
  SetReg(machine, 0x3CE, 0x0F, 0x05);
  SetReg(machine, 0x3D4, 0x13, 0x00);  // 1024 bytes: 256 doublewords
  SetReg(machine, 0x3CE, 0x42, uint8_t(Gr(machine, 0x42) | 0x01));
  EXPECT_EQ(machine.pc->vga().snapshot().line_bytes, 1024u);
  EXPECT_EQ(machine.call(0x4F06, 0x01).bx, 1024);
  const uint32_t address = 700 * 1024 / 4;  // past 256 KB: GR42 bits 2-3
  SetReg(machine, 0x3CE, 0x42, uint8_t((Gr(machine, 0x42) & ~0x0C) | ((address >> 16) << 2)));
  SetReg(machine, 0x3D4, 0x0C, uint8_t(address >> 8));
  SetReg(machine, 0x3D4, 0x0D, uint8_t(address));
  EXPECT_EQ(machine.pc->vga().snapshot().start_byte, 700u * 1024);
  const Vbe start = machine.call(0x4F07, 0x01);
  EXPECT_EQ(start.cx, 0);
  EXPECT_EQ(start.dx, 700);

  ASSERT_EQ(machine.setMode(0x03), kVbeOk);
  EXPECT_EQ(Gr(machine, 0x41) & 0x0F, 0x00);
  EXPECT_EQ(Gr(machine, 0x42) & 0x1D, 0x00);
  EXPECT_FALSE(machine.pc->renderFrame().graphics);
}

}  // namespace
}  // namespace vpc::testing
