// The Western Digital VESA BIOS: what 4F00h/4F01h report per generation, and a mode set
// that runs through PR0A/PR0B, PR31, PR3 and PR4 so that the chip shows what the BIOS's
// windows and display start say.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "card_vesa_checks.h"
#include "vesa_fixture.h"

namespace vpc::testing {
namespace {

uint8_t Reg(VesaMachine& machine, uint16_t port, uint8_t index) {
  // The data register sits one port above the index register, so the same helper reads the
  // graphics (3CEh) and sequencer (3C4h) registers.
  machine.pc->outByte(port, index);
  return machine.pc->inByte(uint16_t(port + 1));
}

TEST(CardVesaWesternDigital, ControllerAndModeInformation) {
  struct Case {
    const char* card;
    uint32_t vram_kb;
    const char* oem;
    uint8_t a_attributes, b_attributes;
    uint16_t b_segment;
    bool has_105h;
  };
  // The later chips read through A (03h) and write through B (05h), while the 90C00 has one window
  // for both. Mode 105h takes 1024 * 768 = 786432 bytes, so the 512 KB cards must not list it.
  const Case cases[] = {
      {"wd-90c00", 512, "Western Digital WD90C00 VGA", 0x07, 0x00, 0, false},
      {"wd-90c11", 512, "Western Digital WD90C11 VGA", 0x03, 0x05, 0xA000, false},
      {"wd-90c31", 1024, "Western Digital WD90C31 VGA", 0x03, 0x05, 0xA000, true},
      {"wd-90c35", 2048, "Western Digital WD90C35 VGA", 0x03, 0x05, 0xA000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    VesaMachine machine{c.card, c.vram_kb};
    ASSERT_EQ(machine.call(0x4F00).ax, kVbeOk);
    EXPECT_EQ(machine.bufferWord(4), 0x0102);
    EXPECT_EQ(machine.string(machine.bufferDword(6)), c.oem);
    bool listed_105h = false;
    const uint32_t list = VesaMachine::Linear(machine.bufferDword(14));
    for (uint32_t at = list; machine.word(at) != 0xFFFF; at += 2) {
      listed_105h |= machine.word(at) == 0x105;
    }
    EXPECT_EQ(listed_105h, c.has_105h);

    // This comes after the mode list has been walked, because 4F01h replaces the controller data
    // in the buffer.
    const ReportedWindows windows = WindowsOf(machine, 0x101);
    EXPECT_EQ(machine.bufferWord(0) & 0x80, 0) << "no framebuffer";
    EXPECT_EQ(windows.a_attributes, c.a_attributes);
    EXPECT_EQ(windows.b_attributes, c.b_attributes);
    EXPECT_EQ(windows.granularity_bytes, 4096u);
    EXPECT_EQ(windows.size_bytes, 65536u);
    EXPECT_EQ(windows.a_segment, 0xA000);
    EXPECT_EQ(windows.b_segment, c.b_segment);
  }
}

TEST(CardVesaWesternDigital, ThePvga1aHasNoVesaBios) {
  VesaMachine machine{"wd-pvga1a"};
  EXPECT_EQ(machine.call(0x4F00).ax, 0x4F00);
}

TEST(CardVesaWesternDigital, PatternThroughTheWindowsAndDisplayStart) {
  struct Case {
    const char* card;
    uint16_t mode;
    uint32_t vram_kb, width, height, start_row;
  };
  // In 4 KB units 1 MB is bank 256, the first that needs a ninth bit. The 90C33 case draws 2015232
  // bytes and so reaches bank 491 or beyond. Its start, 1200 * 1024 / 4 = 4B000h, has bit 18 set.
  for (const Case& c :
       {Case{"wd-90c00", 0x101, 512, 640, 480, 100}, Case{"wd-90c11", 0x101, 512, 640, 480, 100},
        Case{"wd-90c31", 0x103, 1024, 800, 600, 300},
        // Past 1 MB: the ninth bank bit in PR34 and start bit 18 in CR3E.
        Case{"wd-90c33", 0x105, 2048, 1024, 768, 1200}}) {
    SCOPED_TRACE(std::string(c.card) + " mode " + std::to_string(c.mode));
    VesaMachine machine{c.card, c.vram_kb};
    // Where window A cannot write, as on the 90C11, the drawing goes through window B instead.
    CheckModePictureAndPanning(machine, c.mode, c.width, c.height, c.start_row);
  }
}

TEST(CardVesaWesternDigital, ModeSetProgramsTheChipAndTextModeUndoesIt) {
  VesaMachine machine{"wd-90c31"};
  ASSERT_EQ(machine.setMode(0x103), kVbeOk);
  EXPECT_EQ(Reg(machine, 0x3CE, 0x0E) & 0x01, 0x01) << "PR4 8-bit path";
  EXPECT_EQ(Reg(machine, 0x3C4, 0x11) & 0x80, 0x80) << "PR31 separate read and write banks";
  EXPECT_EQ(Reg(machine, 0x3CE, 0x0B) & 0xC0, 0xC0) << "the 1 MB strap stays";
  EXPECT_NEAR(machine.pc->vga().timing().refreshHz(), 60.3, 0.5);
  // BX = 0001h is BH 0, set the bank, and BL 1, window B. Only PR0B may change, so PR0A has to
  // read 0 afterwards.
  ASSERT_EQ(machine.call(0x4F05, 0x0001, 0, 0x2A).ax, kVbeOk);
  EXPECT_EQ(Reg(machine, 0x3CE, 0x0A), 0x2A) << "window B is PR0B";
  EXPECT_EQ(Reg(machine, 0x3CE, 0x09), 0x00);
  ASSERT_EQ(machine.call(0x4F07, 0x00, 0, 700).ax, kVbeOk);
  // 700 * 800 / 4 = 140000 = 222E0h, so bits 3-4 of PR3 hold 2.
  EXPECT_EQ((Reg(machine, 0x3CE, 0x0D) >> 3) & 3, (700u * 800 / 4) >> 16) << "PR3 start bits";

  ASSERT_EQ(machine.setMode(0x03), kVbeOk);
  EXPECT_EQ(Reg(machine, 0x3CE, 0x0E) & 0x01, 0x00);
  EXPECT_EQ(Reg(machine, 0x3C4, 0x11) & 0x80, 0x00);
  // 18h covers the same two start bits, which were not zero before this mode set.
  EXPECT_EQ(Reg(machine, 0x3CE, 0x0D) & 0x18, 0x00);
  // No dot clock of the graphics mode may be carried over into text mode.
  EXPECT_EQ(machine.pc->card().displayExtensions().dot_clock_hz, 0u);
  EXPECT_FALSE(machine.pc->renderFrame().graphics);
}

}  // namespace
}  // namespace vpc::testing
