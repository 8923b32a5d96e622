// SetS8Mode on the VESA cards of the catalogue: every window layout, the protected-mode
// interface and the linear framebuffer, checked by drawing over the whole screen and
// reading video memory; and the bad answers a card's BIOS can be made to give.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/set_mode_fixture.h"
#include "machine/cards/generic_vesa_card.h"
#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "svga/banking/vesa_bank_routines.h"
#include "svga/modes/library_state.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/mode_tables.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/platform/addresses.h"
#include "svga/targets/image_target.h"
#include "svga/targets/screen_cache.h"

namespace svga_test {
namespace {

using svga::gs;

// Draws on the emulated VESA cards through the routine table and compares the result with the
// card's own video memory. A test calls Start with a card name, may then edit the card's BIOS
// personality, and goes on to InitGraphics and SetS8Mode in that order. The bank pointers and
// geometry in gs show which path was chosen, and the full-screen check shows that this path
// reaches the right bytes. Pattern ties each value to its position, so a misplaced write shows up
// as a wrong byte.
uint8_t Pattern(int32_t x, int32_t y) { return static_cast<uint8_t>(x * 3 + y * 5 + (y >> 4)); }

class VesaCardTest : public testing::Test {
 protected:
  // Called by the test body instead of SetUp, because the card differs from test to test. The
  // flags are added after the reset, and before InitGraphics and SetS8Mode look at them.
  void Start(const std::string& card, uint32_t flags = 0) {
    svga::ResetLibraryState();
    std::string error;
    vpc::MachineConfig config;
    config.card = card;
    pc_ = vpc::VirtualPc::Create(config, error);
    ASSERT_NE(pc_, nullptr) << error;
    svga::AttachMachine(pc_.get());
    gs.lib_flags |= svga::kLibSkipBenchmark | flags;
  }
  void TearDown() override {
    svga::ResetLibraryState();
    svga::AttachMachine(nullptr);
  }
  // The reference cast throws std::bad_cast if the machine was started with another kind of card.
  vpc::GenericVesaCard& card() { return dynamic_cast<vpc::GenericVesaCard&>(pc_->card()); }
  const uint8_t* VideoMemory() {
    pc_->memory().synchronize();
    return static_cast<const vpc::VideoMemory&>(pc_->memory().videoMemory()).data();
  }
  // Every pixel of the screen through the routine table, then video memory row by row.
  void DrawAndCheckTheWholeScreen() {
    for (int32_t y = 0; y < gs.physy; ++y) {
      for (int32_t x = 0; x < gs.physx; ++x) gs.routines.putPixel(x, y, Pattern(x, y));
    }
    const uint8_t* memory = VideoMemory();
    for (int32_t y = 0; y < gs.physy; ++y) {
      for (int32_t x = 0; x < gs.physx; ++x) {
        // The offset uses bpr, not physx, so the check still holds when the logical line is longer
        // than the screen.
        ASSERT_EQ(memory[size_t(y) * size_t(gs.bpr) + size_t(x)], Pattern(x, y)) << x << "," << y;
      }
    }
    // And back through the read window, from the last row to the first.
    for (int32_t y = gs.physy - 1; y >= 0; y -= 37) {
      for (int32_t x = 0; x < gs.physx; x += 29) {
        ASSERT_EQ(gs.routines.getPixel(x, y), Pattern(x, y)) << x << "," << y;
      }
    }
  }

  TempDirectory directory_;
  std::unique_ptr<vpc::VirtualPc> pc_;
};

struct CardCase {
  const char* card;
  uint32_t card_flags;  // 10h-40h
  // The vesaWindow routines stand for the protected-mode interface, the intWindow ones for calls
  // to 4F05h.
  svga::BankRoutine write_bank;
  svga::BankRoutine read_bank;
  // In bytes, while the card's personality is edited in KB.
  int32_t granularity;
};

class VesaLayoutTest : public VesaCardTest, public testing::WithParamInterface<CardCase> {};

TEST_P(VesaLayoutTest, DrawsEveryPixelIntoVideoMemory) {
  Start(GetParam().card);
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  // 70h covers the three window layout bits; other card flags are left out of the comparison.
  EXPECT_EQ(gs.card_flags & 0x70u, GetParam().card_flags);
  EXPECT_EQ(gs.writeBankPtr, GetParam().write_bank);
  EXPECT_EQ(gs.readBankPtr, GetParam().read_bank);
  EXPECT_EQ(gs.bank_granularity, GetParam().granularity);
  DrawAndCheckTheWholeScreen();
}

// vesa-inconsistent reports two windows (10h), yet reading goes through window A's routine because
// its second window is not used. Reversed order adds 40h and swaps the routines, so B writes and A
// reads.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, VesaLayoutTest,
    testing::Values(CardCase{"vesa", 0x00, svga::vesaWindowA, svga::vesaWindowA, 65536},
                    CardCase{"vesa-1window-4k", 0x00, svga::intWindowA, svga::intWindowA, 4096},
                    CardCase{"vesa-1window-16k", 0x00, svga::vesaWindowA, svga::vesaWindowA, 16384},
                    CardCase{"vesa-2windows", 0x10, svga::vesaWindowA, svga::vesaWindowB, 65536},
                    CardCase{"vesa-separate-rw", 0x30, svga::intWindowA, svga::intWindowB, 65536},
                    CardCase{"vesa-reversed-rw", 0x70, svga::vesaWindowB, svga::vesaWindowA, 65536},
                    CardCase{"vesa-a-rw-b-ro", 0x30, svga::intWindowA, svga::intWindowB, 4096},
                    CardCase{"vesa-inconsistent", 0x10, svga::intWindowA, svga::intWindowA, 65536}),
    [](const auto& case_info) {
      std::string name = case_info.param.card;
      for (char& c : name) {
        if (c == '-') c = '_';
      }
      return name;
    });

TEST_F(VesaCardTest, LinearFramebufferWhenAskedFor) {
  Start("vesa", svga::kLibUseLinearFramebuffer);
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  ASSERT_EQ(svga::SetS8Mode(0x105, 0), svga::kSetModeDone);
  EXPECT_NE(gs.lib_flags & svga::kLibLinearFramebuffer, 0u);
  EXPECT_EQ(svga::PcLinearAddress(gs.w_window), vpc::kGenericVesaFramebufferBase);
  // The whole 4 MB mapping counts as one bank, so there is nothing to switch and dummyBank is
  // enough. The cache page stays at 64 KB and does not follow the bank size.
  EXPECT_EQ(gs.bank_size, 4 << 20);
  EXPECT_EQ(gs.writeBankPtr, svga::dummyBank);
  EXPECT_EQ(gs.cache_page_size, 65536);
  DrawAndCheckTheWholeScreen();
}

TEST_F(VesaCardTest, LinearFramebufferOfLessThan4MBIsMappedToo) {
  Start("vesa", svga::kLibUseLinearFramebuffer);
  // The 1 MB card: a host that maps only what is fitted refuses the 4 MB request.
  svga::ResetLibraryState();
  std::string error;
  vpc::MachineConfig config;
  config.card = "vesa";
  config.vram_kb = 1024;
  // The assignment destroys the PC that Start created, so the new one has to be attached before
  // the library is used again.
  pc_ = vpc::VirtualPc::Create(config, error);
  ASSERT_NE(pc_, nullptr) << error;
  svga::AttachMachine(pc_.get());
  // Start set its flags before the second reset, so they are set again here.
  gs.lib_flags |= svga::kLibSkipBenchmark | svga::kLibUseLinearFramebuffer;
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  EXPECT_NE(gs.lib_flags & svga::kLibLinearFramebuffer, 0u);
  DrawAndCheckTheWholeScreen();
}

TEST_F(VesaCardTest, ScreenCacheFlushesIntoVideoMemoryPageByPage) {
  Start("vesa-1window-4k");
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  ASSERT_EQ(svga::SetS8Mode(0x103, 0), svga::kSetModeDone);
  ASSERT_EQ(gs.routines.enableCache(64 * 1024), svga::kCacheEnabled);
  // The diagonal puts one pixel on every third line, at offset 801 * y. Bit 7 keeps the value from
  // being 0, so it cannot be mistaken for untouched zero memory.
  for (int32_t y = 0; y < 600; y += 3) gs.routines.cachePixel(y, y, 0x80 | (y & 0x3F));
  gs.routines.flushCache();
  const uint8_t* memory = VideoMemory();
  for (int32_t y = 0; y < 600; y += 3) {
    ASSERT_EQ(memory[size_t(y) * 800 + size_t(y)], 0x80 | (y & 0x3F)) << y;
  }
  // The banks of the last page with entries are mapped now: (599 * 800 + 599) >> 16 = 7.
  EXPECT_EQ(gs.w_bank, 7 * 16);
}

TEST_F(VesaCardTest, DrawingIntoAnImageLeavesTheBanksDescribed) {
  Start("vesa-separate-rw");
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  // 400 * 640 + 10 = 256010, and 256010 >> 16 = 3.
  gs.routines.putPixel(10, 400, 0x31);  // bank 3 for writing
  std::vector<uint8_t> image(svga::image_header::kHeaderBytes + 32 * 32, 0);
  auto* record = reinterpret_cast<svga::ImageRecord*>(image.data());
  svga::image_header::Write(record, 32, 32, 8);
  ASSERT_EQ(gs.routines.drawToImage(record), 0);
  // (31, 31) is the last pixel of the 32 x 32 image, so it has to land in the last byte of the
  // buffer and not on the screen.
  gs.routines.putPixel(31, 31, 0x32);
  ASSERT_EQ(gs.routines.drawToScreen(), 0);
  // This pixel lies in the same bank as the first one. It lands correctly only if the library's
  // record of the mapped bank still matches the card after the detour through the image.
  gs.routines.putPixel(11, 400, 0x33);
  EXPECT_EQ(image.back(), 0x32);
  const uint8_t* memory = VideoMemory();
  EXPECT_EQ(memory[400 * 640 + 10], 0x31);
  EXPECT_EQ(memory[400 * 640 + 11], 0x33);
}

TEST_F(VesaCardTest, ZeroGranularityFromTheBiosIsRefused) {
  Start("vesa-1window-4k");
  // The card exists only after Start, and the change has to be in place before SetS8Mode asks for
  // the mode's windows.
  card().editPersonality().windows.granularity_kb = 0;
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  EXPECT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeNoWindows);
  EXPECT_EQ(gs.graph_on, -1);
}

TEST_F(VesaCardTest, ZeroWindowSizeFromTheBiosIsRefused) {
  Start("vesa-2windows");
  card().editPersonality().windows.size_kb = 0;
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  EXPECT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeNoWindows);
}

// This BIOS accepts the 4096 request, but the width read back is above the limit of 2048, so the
// mode is set again. The drawing check shows that the card itself is back at 640 bytes a line, not
// just gs.
TEST_F(VesaCardTest, UncheckedLogicalWidthOf4096IsUndone) {
  Start("vesa-1window-4k");
  card().editPersonality().faults.logical_width_unchecked = true;
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  ASSERT_EQ(svga::SetS8Mode(0x101, 4096), svga::kSetModeDone);
  EXPECT_EQ(gs.logx, 640);
  EXPECT_EQ(gs.bpr, 640);
  DrawAndCheckTheWholeScreen();
}

TEST_F(VesaCardTest, UnterminatedModeListEndsAndTheModesAreFound) {
  Start("vesa");
  card().editPersonality().faults.mode_list_unterminated = true;
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  const svga::ModeTable& table = gs.mode_tables[svga::kCategory256Colours];
  std::vector<int> modes;
  for (int32_t i = 0; i < table.count; ++i) modes.push_back(table.entry[i].mode);
  // Comparing the whole list shows both that no mode is missing and that nothing from beyond the
  // end of the unterminated list was taken for one.
  EXPECT_EQ(modes, (std::vector<int>{0x13, 0x100, 0x101, 0x103, 0x105, 0x107}));
}

}  // namespace
}  // namespace svga_test
