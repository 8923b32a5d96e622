// The chips' own BIOS mode numbers through int 10h AH = 00h, on the PVGA1A whose BIOS
// predates VESA and on the cards whose BIOS lists them beside the VESA numbers; and the
// Cirrus Logic extended address wrap as the BIOS sets it and the renderer honours it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "machine/bios/bios_data_area.h"
#include "machine/cards/extended_card.h"
#include "tests/machine/vesa_fixture.h"

namespace vpc::testing {
namespace {

Frame Render(VesaMachine& machine) { return machine.pc->renderFrame(); }

uint8_t Extension(VesaMachine& machine, VgaUnit unit, uint8_t index) {
  return dynamic_cast<ExtendedCard&>(machine.pc->card()).extensionRegister(unit, index);
}

TEST(VendorModes, AhZeroSetsTheChipsOwnModeNumbers) {
  struct Case {
    std::string card;
    uint32_t vram_kb;
    uint8_t mode;
    int width, height;
  };
  for (const Case& c :
       {Case{"wd-pvga1a", 512, 0x5F, 640, 480}, Case{"wd-pvga1a", 256, 0x5E, 640, 400},
        Case{"wd-90c31", 1024, 0x5C, 800, 600}, Case{"cirrus-gd5430", 1024, 0x5F, 640, 480},
        Case{"ct-65545", 1024, 0x79, 640, 480}, Case{"compaq-qv1280", 2048, 0x3A, 1280, 1024},
        Case{"vesa", 4096, 0x64, 1280, 1024}}) {
    SCOPED_TRACE(c.card + " mode " + std::to_string(c.mode));
    VesaMachine machine(c.card, c.vram_kb);
    machine.call(c.mode);  // AH = 00h
    EXPECT_EQ(machine.byte(bda::kVideoMode), c.mode);
    EXPECT_EQ(machine.call(0x0F00).ax & 0x7F, c.mode);
    const DisplaySnapshot display = machine.pc->vga().snapshot();
    EXPECT_EQ(display.kind, DisplayKind::packed_8bpp);
    EXPECT_EQ(display.width, c.width);
    EXPECT_EQ(display.height, c.height);
  }
}

TEST(VendorModes, ModesBeyondTheMemoryOrUnknownChangeNothing) {
  struct Case {
    std::string card;
    uint32_t vram_kb;
    uint8_t mode;
  };
  for (const Case& c : {Case{"wd-pvga1a", 256, 0x5F}, Case{"wd-pvga1a", 512, 0x5C},
                        Case{"vga", 256, 0x5F}, Case{"cirrus-gd5430", 512, 0x60}}) {
    SCOPED_TRACE(c.card + " mode " + std::to_string(c.mode));
    VesaMachine machine(c.card, c.vram_kb);
    machine.call(0x0003);
    machine.call(c.mode);
    EXPECT_EQ(machine.byte(bda::kVideoMode), 0x03);
    EXPECT_EQ(machine.pc->vga().snapshot().kind, DisplayKind::text);
  }
}

TEST(VendorModes, Pvga1aMode5FhDrawsThroughTheGr09Bank) {
  VesaMachine machine("wd-pvga1a", 512);
  machine.call(0x005F);
  machine.pc->outWord(0x3CE, 0x050F);  // PR5: unlock PR0-PR4
  machine.pc->outWord(0x3CE, 0x4009);  // PR0A, in 4 KB units: 256 KB
  const uint32_t offset = 0x40 * 4096 + 0x123;
  machine.writeWindow(0xA0123, 0x2A);
  EXPECT_EQ(machine.videoByte(offset), 0x2A);
  const Frame frame = Render(machine);
  ASSERT_TRUE(frame.graphics);
  ASSERT_EQ(frame.width, 640);
  EXPECT_EQ(frame.pixel(int(offset % 640), int(offset / 640)), machine.colourOf(0x2A));
}

TEST(CirrusAddressWrap, TheBiosTurnsTheExtendedWrapOnAndTheStandardModesOff) {
  VesaMachine machine("cirrus-gd5430", 1024);
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  EXPECT_EQ(Extension(machine, VgaUnit::crtc, 0x1B), 0x22) << "wrap and extended blanking";
  machine.call(0x005F);
  EXPECT_EQ(Extension(machine, VgaUnit::crtc, 0x1B), 0x22);
  machine.call(0x0003);
  EXPECT_EQ(Extension(machine, VgaUnit::crtc, 0x1B), 0x00);
}

// A picture that starts 320 bytes below 256 KB: its first row runs on past 256 KB with the
// extended wrap on and wraps to offset 0 with it off, as the chip's address counter does.
TEST(CirrusAddressWrap, RendererWrapsAt256KbWhileBit1IsClear) {
  VesaMachine machine("cirrus-gd5430", 1024);
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  constexpr uint32_t kStart = 256 * 1024 - 320;
  for (uint32_t at = 0; at < 640; ++at) {
    machine.setVideoByte(kStart + at, 0x11);
    machine.setVideoByte(at, 0x22);
  }
  ASSERT_EQ(machine.call(0x4F07, 0x0000, uint16_t(kStart % 640), uint16_t(kStart / 640)).ax,
            kVbeOk);
  struct Case {
    uint8_t cr1b_bit1;
    uint32_t start_byte;
    uint8_t right_half;  // the pixel value past the first 320 pixels of row 0
  };
  for (const Case& c : {Case{0x02, kStart, 0x11}, Case{0x00, kStart, 0x22}}) {
    SCOPED_TRACE(int(c.cr1b_bit1));
    auto& card = dynamic_cast<ExtendedCard&>(machine.pc->card());
    card.setExtensionRegister(
        VgaUnit::crtc, 0x1B,
        uint8_t((card.extensionRegister(VgaUnit::crtc, 0x1B) & ~0x02) | c.cr1b_bit1));
    EXPECT_EQ(machine.pc->vga().snapshot().start_byte, c.start_byte);
    const Frame frame = Render(machine);
    EXPECT_EQ(frame.pixel(0, 0), machine.colourOf(0x11));
    EXPECT_EQ(frame.pixel(400, 0), machine.colourOf(c.right_half));
  }
  // A start at or past 256 KB lands in the first 256 KB while the wrap is off.
  auto& card = dynamic_cast<ExtendedCard&>(machine.pc->card());
  ASSERT_EQ(machine.call(0x4F07, 0x0000, 0, 512).ax, kVbeOk);  // line 512: 320 KB
  card.setExtensionRegister(VgaUnit::crtc, 0x1B,
                            uint8_t(card.extensionRegister(VgaUnit::crtc, 0x1B) & ~0x02));
  EXPECT_EQ(machine.pc->vga().snapshot().start_byte, 512u * 640 - 256 * 1024);
}

}  // namespace
}  // namespace vpc::testing
