// The MXIC VESA BIOS: one 64 KB read/write window in 64 KB units through both nibbles of
// SR C5, and the picture drawn through it and moved with 4F07h (SR F1).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "card_vesa_checks.h"
#include "vesa_fixture.h"

namespace vpc::testing {
namespace {

TEST(CardVesaMxic, ModeInformationAndPicture) {
  struct Case {
    const char* card;
    uint16_t mode;
    uint32_t width, height, start_row;
  };
  const Case cases[] = {
      {"mxic-86000", 0x101, 640, 480, 300},
      {"mxic-86010", 0x103, 800, 600, 700},
      {"mxic-86010", 0x105, 1024, 768, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " mode " + std::to_string(c.mode));
    VesaMachine machine{c.card};
    ASSERT_EQ(machine.call(0x4F00).ax, kVbeOk);
    EXPECT_EQ(machine.bufferWord(4), 0x0102);
    const ReportedWindows windows = WindowsOf(machine, c.mode);
    EXPECT_EQ(windows.a_attributes, 0x07);
    EXPECT_EQ(windows.b_attributes, 0x00);
    EXPECT_EQ(windows.granularity_bytes, 65536u);
    CheckModePictureAndPanning(machine, c.mode, c.width, c.height, c.start_row);
  }
}

}  // namespace
}  // namespace vpc::testing
