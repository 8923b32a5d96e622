// The Cirrus Logic 64xx VESA BIOS: what 4F00h/4F01h report, and a mode set that runs
// through GR0B, GR0D, GR0E/GR0F and GR7C so that the chip shows what the BIOS's windows and
// display start say.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "card_vesa_checks.h"
#include "vesa_fixture.h"

namespace vpc::testing {
namespace {

uint8_t Gr(VesaMachine& machine, uint8_t index) {
  // The index stays selected at 3CEh after the read, so each call selects its own register first.
  machine.pc->outByte(0x3CE, index);
  return machine.pc->inByte(0x3CF);
}

TEST(CardVesaCirrus64, ControllerAndModeInformation) {
  for (const char* card : {"cirrus-gd6412", "cirrus-gd5410", "cirrus-gd6420", "cirrus-gd6440"}) {
    SCOPED_TRACE(card);
    VesaMachine machine{card};
    ASSERT_EQ(machine.call(0x4F00).ax, kVbeOk);
    EXPECT_EQ(machine.bufferWord(4), 0x0102);
    // Dropping the seven characters of "cirrus-" leaves "gd6412", and dropping two more leaves the
    // "6412" expected in the OEM string.
    const std::string name = std::string(card).substr(7);  // "gd6412"
    EXPECT_EQ(machine.string(machine.bufferDword(6)),
              "Cirrus Logic GD-" + name.substr(2) + " VESA BIOS");
    const ReportedWindows windows = WindowsOf(machine, 0x101);
    EXPECT_EQ(machine.bufferWord(0) & 0x80, 0) << "no framebuffer";
    // 05h is exists plus writable and 03h is exists plus readable. Both windows sit at A000h, so
    // the direction of the access decides which bank applies.
    EXPECT_EQ(windows.a_attributes, 0x05) << "A writes";
    EXPECT_EQ(windows.b_attributes, 0x03) << "B reads";
    EXPECT_EQ(windows.granularity_bytes, 4096u);
    EXPECT_EQ(windows.size_bytes, 65536u);
    EXPECT_EQ(windows.a_segment, 0xA000);
    EXPECT_EQ(windows.b_segment, 0xA000);
  }
}

TEST(CardVesaCirrus64, TheGd6410HasNoVesaBios) {
  VesaMachine machine{"cirrus-gd6410"};
  EXPECT_EQ(machine.call(0x4F00).ax, 0x4F00);
}

TEST(CardVesaCirrus64, PatternThroughTheWindowsAndDisplayStart) {
  struct Case {
    const char* card;
    uint16_t mode;
    uint32_t vram_kb, width, height, start_row;
  };
  // The 512 KB case draws 640 * (480 + 300) = 499200 bytes, which still fits in 524288.
  const Case cases[] = {
      {"cirrus-gd6412", 0x101, 512, 640, 480, 300},
      {"cirrus-gd6420", 0x103, 1024, 800, 600, 500},
      {"cirrus-gd6440", 0x105, 1024, 1024, 768, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " mode " + std::to_string(c.mode));
    VesaMachine machine{c.card, c.vram_kb};
    // DrawPatternThroughWindows picks window A here because its attributes include the writable
    // bit; B's bank plays no part in the drawing.
    CheckModePictureAndPanning(machine, c.mode, c.width, c.height, c.start_row);
  }
}

TEST(CardVesaCirrus64, ReadWindowAndChipRegistersAreOneState) {
  VesaMachine machine{"cirrus-gd6440"};
  ASSERT_EQ(machine.setMode(0x103), kVbeOk);
  EXPECT_EQ(Gr(machine, 0x0B) & 0x01, 0x01) << "packed 256 colours";
  // Of the two bits tested, bit 0 has to be on and bit 2 off.
  EXPECT_EQ(Gr(machine, 0x0D) & 0x05, 0x01) << "separate read and write banks";
  EXPECT_NEAR(machine.pc->vga().timing().refreshHz(), 60.3, 0.5);
  // Window B reads through GR0E: a byte placed at bank 0x55 reads back there.
  machine.setVideoByte(0x55 * 4096 + 0x10, 0xA7);
  // Window 1 is B. Bank 55h in 4 KB units starts at 55000h, so the byte stored at 55010h appears
  // at A0000h + 10h.
  ASSERT_EQ(machine.setBank(1, 0x55), kVbeOk);
  EXPECT_EQ(Gr(machine, 0x0E), 0x55);
  EXPECT_EQ(Gr(machine, 0x0F), 0x00) << "the write bank stays";
  EXPECT_EQ(machine.readWindow(0xA0010), 0xA7);
  ASSERT_EQ(machine.call(0x4F07, 0x00, 0, 400).ax, kVbeOk);
  // 400 * 800 / 4 = 80000 = 13880h, so GR7C has to hold 1. The text mode set below must bring it
  // back to 0, or the upper start bit would outlive the graphics mode.
  EXPECT_EQ(Gr(machine, 0x7C), (400u * 800 / 4) >> 16);

  ASSERT_EQ(machine.setMode(0x03), kVbeOk);
  EXPECT_EQ(Gr(machine, 0x0B) & 0x71, 0x00);
  EXPECT_EQ(Gr(machine, 0x7C), 0x00);
  EXPECT_FALSE(machine.pc->renderFrame().graphics);
}

}  // namespace
}  // namespace vpc::testing
