// The Chips & Technologies VESA BIOS: what 4F00h/4F01h report per chip, and a mode set
// that runs through XR28, XR10, XR0C and XR0D so that the chip shows what the BIOS's
// window and display start say.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "card_vesa_checks.h"
#include "vesa_fixture.h"

namespace vpc::testing {
namespace {

// XR registers through 3D6h/3D7h: setup mode, 103h bit 7, then out of setup mode.
uint8_t Xr(VesaMachine& machine, uint16_t setup_port, uint8_t index) {
  // The two values written to the setup port differ in bit 4 alone, which holds the chip in setup
  // mode while 103h is written. The last write clears it before the index goes to 3D6h.
  machine.pc->outByte(setup_port, 0x18);
  machine.pc->outByte(0x103, 0x80);
  machine.pc->outByte(setup_port, 0x08);
  machine.pc->outByte(0x3D6, index);
  return machine.pc->inByte(0x3D7);
}

TEST(CardVesaChipsTechnologies, ControllerAndModeInformation) {
  struct Case {
    const char* card;
    uint16_t version;
    const char* oem;
    uint16_t granularity_kb;
  };
  const Case cases[] = {
      {"ct-82c452", 0x0100, "Chips and Technologies 82C452", 16},
      {"ct-82c453", 0x0101, "Chips and Technologies 82C453", 4},
      {"ct-65530", 0x0102, "Chips and Technologies 65530", 4},
      {"ct-65548", 0x0102, "Chips and Technologies 65548", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    VesaMachine machine{c.card};
    // 4F00h and 4F01h answer in the same buffer, so the version and the OEM string are read before
    // WindowsOf overwrites them. The word at offset 0 checked further down is then the mode's
    // attributes.
    ASSERT_EQ(machine.call(0x4F00).ax, kVbeOk);
    EXPECT_EQ(machine.bufferWord(4), c.version);
    EXPECT_EQ(machine.string(machine.bufferDword(6)), c.oem);
    const ReportedWindows windows = WindowsOf(machine, 0x101);
    EXPECT_EQ(machine.bufferWord(0) & 0x80, 0) << "no framebuffer";
    // 07h is window exists, readable and writable together, so window A does both jobs and B is
    // absent.
    EXPECT_EQ(windows.a_attributes, 0x07);
    EXPECT_EQ(windows.b_attributes, 0x00);
    EXPECT_EQ(windows.granularity_bytes, c.granularity_kb * 1024u);
    EXPECT_EQ(windows.size_bytes, 65536u);
    EXPECT_EQ(windows.a_segment, 0xA000);
  }
}

TEST(CardVesaChipsTechnologies, TheEarly82c45xHaveNoVesaBios) {
  for (const char* card : {"ct-82c450", "ct-82c451", "ct-82c455", "ct-82c456", "ct-82c457"}) {
    SCOPED_TRACE(card);
    VesaMachine machine{card};
    // AX comes back as it went in. A BIOS that knows the call would put 4Fh in AL.
    EXPECT_EQ(machine.call(0x4F00).ax, 0x4F00);
  }
}

TEST(CardVesaChipsTechnologies, PatternThroughTheWindowAndDisplayStart) {
  struct Case {
    const char* card;
    uint16_t mode;
    uint32_t vram_kb, width, height, start_row;
  };
  // Height plus start_row rows have to fit the memory, since the pattern is drawn that far: 1024 *
  // (768 + 250) = 1042432 of 1048576 bytes. Row 400 at 800 bytes a line starts at 80000 in
  // four-byte units, past 65535, so that case also needs a start bit above the CRTC's sixteen.
  const Case cases[] = {
      {"ct-82c452", 0x101, 1024, 640, 480, 200},  // 16 KB units
      {"ct-82c453", 0x103, 1024, 800, 600, 400},
      {"ct-65545", 0x105, 1024, 1024, 768, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " mode " + std::to_string(c.mode));
    VesaMachine machine{c.card, c.vram_kb};
    CheckModePictureAndPanning(machine, c.mode, c.width, c.height, c.start_row);
  }
}

TEST(CardVesaChipsTechnologies, ModeSetProgramsTheChipAndTextModeUndoesIt) {
  VesaMachine machine{"ct-65530"};
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  EXPECT_EQ(Xr(machine, 0x3C3, 0x28) & 0x10, 0x10) << "packed 256 colours";
  EXPECT_EQ(Xr(machine, 0x3C3, 0x0B) & 0x02, 0x00) << "one window";
  EXPECT_NEAR(machine.pc->vga().timing().refreshHz(), 59.9, 0.5);
  ASSERT_EQ(machine.setBank(0, 0x9C), kVbeOk);
  EXPECT_EQ(Xr(machine, 0x3C3, 0x10), 0x9C);
  ASSERT_EQ(machine.call(0x4F07, 0x00, 0, 500).ax, kVbeOk);
  // 500 * 640 / 4 = 80000 = 13880h, so the upper bits are 1.
  EXPECT_EQ(Xr(machine, 0x3C3, 0x0C) & 0x03, (500u * 640 / 4) >> 16) << "start bits 16-17";
  // A 2048-byte line needs XR0D bit 0, the offset's ninth bit.
  ASSERT_EQ(machine.call(0x4F06, 0x02, 2048).ax, kVbeOk);
  // In eight-byte units the line is 2048 / 8 = 256 = 100h, which leaves the low eight bits at
  // zero.
  EXPECT_EQ(Xr(machine, 0x3C3, 0x0D) & 0x01, 0x01);
  EXPECT_EQ(machine.pc->vga().snapshot().line_bytes, 2048u);

  // The bank is still 9Ch and the ninth offset bit still set here, so the zeros below show that
  // the text mode set clears them.
  ASSERT_EQ(machine.setMode(0x03), kVbeOk);
  EXPECT_EQ(Xr(machine, 0x3C3, 0x28) & 0x10, 0x00);
  EXPECT_EQ(Xr(machine, 0x3C3, 0x0D) & 0x01, 0x00);
  EXPECT_EQ(Xr(machine, 0x3C3, 0x10), 0x00);
  EXPECT_FALSE(machine.pc->renderFrame().graphics);
}

}  // namespace
}  // namespace vpc::testing
