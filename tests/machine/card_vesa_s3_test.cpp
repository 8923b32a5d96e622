// The S3 VESA BIOSes: what 4F00h/4F01h report, the picture drawn through the window with
// 4F05h (CR35 and CR51) and moved with 4F07h (CR31 and CR51), 1280x1024 with bit 10 of
// the vertical counts in CR5E, and the framebuffer of the 928 PCI, 864 and 964.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "card_vesa_checks.h"
#include "vesa_fixture.h"

namespace vpc::testing {
namespace {

TEST(CardVesaS3, ControllerAndModeInformation) {
  struct Case {
    const char* card;
    uint32_t vram_kb;
    uint16_t version;
    bool has_107h;
    bool framebuffer;
  };
  // Mode 107h needs 1280 * 1024 = 1310720 bytes, more than 1 MB. It is therefore expected on the
  // two 2 MB cards and not on the 964, which has 1 MB here.
  const Case cases[] = {
      {"s3-86c911", 1024, 0x0101, false, false}, {"s3-86c805", 1024, 0x0102, false, false},
      {"s3-86c928", 2048, 0x0102, true, false},  {"s3-86c864", 2048, 0x0200, true, true},
      {"s3-86c964", 1024, 0x0200, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    VesaMachine machine{c.card, c.vram_kb};
    ASSERT_EQ(machine.call(0x4F00).ax, kVbeOk);
    EXPECT_EQ(machine.bufferWord(4), c.version);
    // rfind with position 0 can match only at the start, so this is a prefix test and the rest of
    // the OEM string is free.
    EXPECT_EQ(machine.string(machine.bufferDword(6)).rfind("S3 Incorporated.", 0), 0u);
    bool listed_107h = false;
    // The dword at offset 14 is a far pointer to the mode list, which ends with FFFFh. It has to
    // be fetched before WindowsOf reuses the buffer.
    const uint32_t list = VesaMachine::Linear(machine.bufferDword(14));
    for (uint32_t at = list; machine.word(at) != 0xFFFF; at += 2) {
      listed_107h |= machine.word(at) == 0x107;
    }
    EXPECT_EQ(listed_107h, c.has_107h);
    const ReportedWindows windows = WindowsOf(machine, 0x101);
    EXPECT_EQ((machine.bufferWord(0) & 0x80) != 0, c.framebuffer);
    EXPECT_EQ(windows.a_attributes, 0x07);
    EXPECT_EQ(windows.b_attributes, 0x00);
    // The unit equals the 64 KB window, so successive banks do not overlap.
    EXPECT_EQ(windows.granularity_bytes, 65536u);
    EXPECT_EQ(windows.a_segment, 0xA000);
  }
}

TEST(CardVesaS3, PatternThroughTheWindowAndDisplayStart) {
  struct Case {
    const char* card;
    uint16_t mode;
    uint32_t vram_kb, width, height, start_row;
  };
  // The 805 case draws 1024 * 1968 = 2015232 bytes, so its last bank is 30 = 1Eh. Its start is
  // 1200 * 1024 / 4 = 307200 = 4B000h, which has bit 18 set.
  const Case cases[] = {
      {"s3-86c911", 0x101, 1024, 640, 480, 600},
      {"s3-86c924", 0x105, 1024, 1024, 768, 200},
      // Past 1 MB: bank bits 4-5 in CR51, start bit 18 in CR51 bit 0.
      {"s3-86c805", 0x105, 2048, 1024, 768, 1200},
      {"s3-86c928", 0x107, 2048, 1280, 1024, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " mode " + std::to_string(c.mode));
    VesaMachine machine{c.card, c.vram_kb};
    CheckModePictureAndPanning(machine, c.mode, c.width, c.height, c.start_row);
    EXPECT_NEAR(machine.pc->vga().timing().refreshHz(), 60.0, 0.5);
  }
}

uint8_t Cr(VesaMachine& machine, uint8_t index) {
  machine.pc->outByte(0x3D4, index);
  return machine.pc->inByte(0x3D5);
}

TEST(CardVesaS3, ExtendedModeOnAndOffAgain) {
  VesaMachine machine{"s3-86c864"};
  // 4101h is mode 101h with bit 14, the request for the linear framebuffer.
  ASSERT_EQ(machine.setMode(0x4101), kVbeOk) << "the framebuffer";
  EXPECT_EQ(Cr(machine, 0x3A) & 0x10, 0x10);
  EXPECT_EQ(Cr(machine, 0x31) & 0x01, 0x01);
  EXPECT_EQ(Cr(machine, 0x58) & 0x10, 0x10);
  ASSERT_EQ(machine.setMode(0x03), kVbeOk);
  EXPECT_EQ(Cr(machine, 0x3A) & 0x10, 0x00);
  // The mask adds bits 4-5, the display start's upper bits, to bit 0 checked above.
  EXPECT_EQ(Cr(machine, 0x31) & 0x31, 0x00);
  EXPECT_EQ(Cr(machine, 0x58) & 0x10, 0x00);
  EXPECT_FALSE(machine.pc->renderFrame().graphics);

  VesaMachine isa{"s3-86c805"};
  // The call has to fail outright; it may not fall back to the windowed form of mode 101h.
  EXPECT_EQ(isa.setMode(0x4101), kVbeFailed) << "no framebuffer on the 805";
}

}  // namespace
}  // namespace vpc::testing
