// The one reset of the library's state: whatever a program left behind on one machine, the
// next one starts from program-start values, with the first machine's locks given back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "display/virtual_pc_fixture.h"
#include "svga/svga.h"

namespace svga_test {
namespace {

class LibraryStateTest : public VirtualPcTest {
 protected:
  // Lists, heap blocks, locks and plain fields of every record the library keeps.
  void LeaveStateBehind() {
    ASSERT_EQ(svga::CreatePalette("LEFT"), 0);
    ASSERT_EQ(svga::SelectPalette("LEFT"), 0);
    ASSERT_EQ(svga::LockBlock(&block_, sizeof block_), 0);
    ASSERT_EQ(svga::SetSearchDirectory(0, "/tmp"), 0);
    svga::gs.physx = 640;
    svga::gs.lib_flags |= svga::kLibSkipBenchmark;
    svga::chip_identity.ChipFamily = 3;
    svga::chip_identity.VideoMemoryKb = 1024;
    svga::chip_driver.scanlineRoutine = svga::crtcOffsetK8;
    svga::VideoRegsOut.ax = 0x4F;
    svga::numeric::SeedRandom(1234);
    LeaveFontBehind();
  }

  // A font listed under two names, the current font, its width table built.
  static void LeaveFontBehind() {
    constexpr size_t kBytes = 256 + 4 + 2;
    auto* font = static_cast<svga::Font*>(std::calloc(1, kBytes));
    std::memcpy(font->magic, "SFT", 3);
    font->glyph_count = 1;
    font->cell_width = font->cell_height = 8;
    font->block_size = kBytes;
    reinterpret_cast<uint8_t*>(font)[260] = 0x00;  // draw 1
    reinterpret_cast<uint8_t*>(font)[261] = 0xE0;
    ASSERT_EQ(svga::ValidateFont(font), 0);
    ASSERT_EQ(svga::RegisterFont("LEFT", font), 0);
    ASSERT_EQ(svga::RegisterFont("ALSO", font), 0);
    ASSERT_EQ(svga::SelectFont("LEFT"), 0);
    svga::gs.text_cursor_colour = 2;
  }

  static void ExpectProgramStart() {
    EXPECT_EQ(svga::gs.palette_list.count, 0);
    EXPECT_EQ(svga::gs.current_palette, nullptr);
    EXPECT_EQ(svga::gs.font_list.entries, nullptr);
    EXPECT_EQ(svga::gs.font_list.count, 0);
    EXPECT_EQ(svga::gs.current_font, nullptr);
    EXPECT_EQ(svga::gs.current_font_name[0], '\0');
    EXPECT_EQ(svga::gs.text_cursor_colour, 13);
    EXPECT_EQ(svga::gs.locked_count, 0);
    EXPECT_EQ(svga::gs.locked_list, nullptr);
    EXPECT_EQ(svga::gs.search_dir[0][0], '\0');
    EXPECT_EQ(svga::gs.physx, 0);
    EXPECT_EQ(svga::gs.lib_flags, 0u);
    EXPECT_EQ(svga::gs.cur_mode, -1);
    EXPECT_EQ(svga::chip_identity.ChipFamily, 0);
    EXPECT_EQ(svga::chip_identity.VideoMemoryKb, 0);
    EXPECT_EQ(svga::chip_driver.scanlineRoutine, nullptr);
    EXPECT_EQ(svga::VideoRegsOut.ax, 0);
    EXPECT_EQ(svga::numeric::random_state.value, svga::numeric::RandomState{}.value);
  }

  uint8_t block_[256] = {};
};

TEST_F(LibraryStateTest, EverythingLeftOnAnAttachedMachineIsUndone) {
  LeaveStateBehind();
  svga::ResetLibraryState();
  ExpectProgramStart();
}

TEST_F(LibraryStateTest, AMachineThatIsGoneIsNotCalled) {
  LeaveStateBehind();
  svga::AttachMachine(nullptr);
  pc_.reset();
  svga::ResetLibraryState();
  ExpectProgramStart();
}

}  // namespace
}  // namespace svga_test
