// The NCR VESA BIOSes: one read/write window on the 77C21/22 (VBE 1.1), a write and a read
// window on the later chips (VBE 1.2), and the picture drawn through them and moved with
// 4F07h (SR31).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "card_vesa_checks.h"
#include "vesa_fixture.h"

namespace vpc::testing {
namespace {

TEST(CardVesaNcr, ControllerAndModeInformation) {
  struct Case {
    const char* card;
    uint16_t version;
    uint8_t a_attributes, b_attributes;
    uint16_t b_segment;
  };
  const Case cases[] = {
      {"ncr-77c21", 0x0101, 0x07, 0x00, 0x0000},
      {"ncr-77c22", 0x0101, 0x07, 0x00, 0x0000},
      {"ncr-77c22e", 0x0102, 0x05, 0x03, 0xA000},
      {"ncr-77c32blt", 0x0102, 0x05, 0x03, 0xA000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    VesaMachine machine{c.card};
    ASSERT_EQ(machine.call(0x4F00).ax, kVbeOk);
    EXPECT_EQ(machine.bufferWord(4), c.version);
    const ReportedWindows windows = WindowsOf(machine, 0x103);
    EXPECT_EQ(machine.bufferWord(0) & 0x80, 0) << "no framebuffer";
    EXPECT_EQ(windows.a_attributes, c.a_attributes);
    EXPECT_EQ(windows.b_attributes, c.b_attributes);
    EXPECT_EQ(windows.b_segment, c.b_segment);
    EXPECT_EQ(windows.granularity_bytes, 4096u);
    EXPECT_EQ(windows.size_bytes, 65536u);
  }
}

TEST(CardVesaNcr, PatternThroughTheWindowsAndDisplayStart) {
  struct Case {
    const char* card;
    uint16_t mode;
    uint32_t width, height, start_row;
  };
  const Case cases[] = {
      {"ncr-77c21", 0x101, 640, 480, 900},
      {"ncr-77c22e", 0x103, 800, 600, 500},
      {"ncr-77c22ep", 0x105, 1024, 768, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " mode " + std::to_string(c.mode));
    VesaMachine machine{c.card};
    CheckModePictureAndPanning(machine, c.mode, c.width, c.height, c.start_row);
    EXPECT_NEAR(machine.pc->vga().timing().refreshHz(), 60.0, 0.5);
  }
}

}  // namespace
}  // namespace vpc::testing
