// The Oak VESA BIOSes (OTI-067 and later): one 64 KB window in 64 KB units through both
// banks, the picture drawn through it and moved with 4F07h in the packed mode's eight-byte
// start units; the OTI-037C and 057 answer no VESA call.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "card_vesa_checks.h"
#include "vesa_fixture.h"

namespace vpc::testing {
namespace {

TEST(CardVesaOak, ModeInformationAndPicture) {
  struct Case {
    const char* card;
    uint16_t mode;
    uint32_t vram_kb, width, height, start_row;
  };
  const Case cases[] = {
      {"oak-067", 0x101, 512, 640, 480, 300},
      {"oak-077", 0x105, 1024, 1024, 768, 200},
      {"oak-087", 0x105, 2048, 1024, 768, 1100},
      {"oak-083", 0x103, 1024, 800, 600, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " mode " + std::to_string(c.mode));
    VesaMachine machine{c.card, c.vram_kb};
    ASSERT_EQ(machine.call(0x4F00).ax, kVbeOk);
    EXPECT_EQ(machine.bufferWord(4), 0x0102);
    const ReportedWindows windows = WindowsOf(machine, c.mode);
    EXPECT_EQ(windows.a_attributes, 0x07);
    EXPECT_EQ(windows.granularity_bytes, 65536u);
    CheckModePictureAndPanning(machine, c.mode, c.width, c.height, c.start_row);
  }
}

TEST(CardVesaOak, TheOldestRomsPredateVesa) {
  for (const char* card : {"oak-037c", "oak-057"}) {
    SCOPED_TRACE(card);
    VesaMachine machine{card};
    EXPECT_EQ(machine.call(0x4F00).ax, 0x4F00);
  }
}

}  // namespace
}  // namespace vpc::testing
