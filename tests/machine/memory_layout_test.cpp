// Which slot and protection each view page gets for a window map.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "machine/memory/window_layout.h"
#include "tests/machine/memory_fixture.h"

namespace vpc::testing {
namespace {

constexpr uint32_t kVideoBytes = 256 * 1024;
// Pages are 4 KB, so 256 KB gives 64 video pages, numbered 0 to 63.
constexpr uint32_t kVideoPages = kVideoBytes / kWindowPageSize;

WindowLayout Layout(const WindowMap& map) {
  // The scratch table has one entry per video page and must hold kNoSlot throughout on entry. The
  // loop below checks that the computation put it back that way, because a leftover entry would
  // assign a stale slot in the next call that reuses the table.
  std::vector<int8_t> scratch(kVideoPages, int8_t(kNoSlot));
  WindowLayout layout = ComputeWindowLayout(map, kVideoPages, scratch);
  for (int8_t entry : scratch) EXPECT_EQ(entry, kNoSlot) << "scratch table left dirty";
  return layout;
}

TEST(WindowLayout, OneBankForBothShareOneWritableSlotPerPage) {
  const WindowLayout layout = Layout(WindowAt(kWindowAreaBase, kBank, kBank, kBank, kVideoBytes));
  for (int page = 0; page < 16; ++page) {
    EXPECT_EQ(layout.write[page], (ViewPage{int8_t(page), Protection::read_write}));
    EXPECT_EQ(layout.read[page], (ViewPage{int8_t(page), Protection::read_write}));
    // The window shows bank 1, which starts at video page 64 KB / 4 KB = 16, so view page 3 shows
    // video page 19.
    EXPECT_EQ(layout.slot_page[page], 16 + page);
  }
  for (int page = 16; page < kWindowPages; ++page) {
    EXPECT_EQ(layout.write[page], ViewPage{});
    EXPECT_EQ(layout.read[page], ViewPage{});
  }
}

TEST(WindowLayout, DifferentBanksGiveTheReadViewItsOwnReadOnlySlots) {
  const WindowLayout layout = Layout(WindowAt(kWindowAreaBase, kBank, 0, 2 * kBank, kVideoBytes));
  EXPECT_EQ(layout.write[3], (ViewPage{3, Protection::read_write}));
  // Slots for the read view's own pages are numbered from kWindowPages upward, so they cannot
  // collide with the write view's slots.
  EXPECT_EQ(layout.read[3], (ViewPage{kWindowPages + 3, Protection::read}));
  EXPECT_EQ(layout.slot_page[3], 32 + 3);
  EXPECT_EQ(layout.slot_page[kWindowPages + 3], 3);
}

TEST(WindowLayout, TwoWritePagesShowingOneVideoPageShareItsSlot) {
  WindowMap map = WindowAt(kWindowAreaBase, kBank, kUnmappedPage, kBank, kVideoBytes);
  map.map(0xB0000, kBank, kBank, kVideoBytes, false, true);
  const WindowLayout layout = Layout(map);
  // B0000h is view page 16, so page 21 writes video page 16 + 5 = 21. View page 5 already writes
  // that page through slot 5, and slot 21 therefore stays empty.
  EXPECT_EQ(layout.write[16 + 5], (ViewPage{5, Protection::read_write}));
  EXPECT_EQ(layout.slot_page[16 + 5], kNoVideoPage);
}

TEST(WindowLayout, AReadPageShowingAnotherWritePagesBytesSharesItsSlotReadOnly) {
  // A0000h reads bank 1 and writes bank 2; B0000h writes bank 1.
  WindowMap map = WindowAt(kWindowAreaBase, kBank, kBank, 2 * kBank, kVideoBytes);
  map.map(0xB0000, kBank, kBank, kVideoBytes, false, true);
  const WindowLayout layout = Layout(map);
  // Read page 5 shows video page 21, which write page 21 already holds in slot 21. It is read-only
  // because writes at this address belong to bank 2.
  EXPECT_EQ(layout.read[5], (ViewPage{16 + 5, Protection::read}));
  EXPECT_EQ(layout.write[5], (ViewPage{5, Protection::read_write}));
}

TEST(WindowLayout, OffsetsWrapAtTheEndOfVideoMemory) {
  WindowMap map;
  // This is page 64 + 2 of a 64-page memory, which wraps to page 2.
  map.read_offset[0] = map.write_offset[0] = kVideoBytes + 2 * kWindowPageSize;
  const WindowLayout layout = Layout(map);
  EXPECT_EQ(layout.slot_page[0], 2);
}

TEST(WindowLayout, OffsetsOffThe4KbGridAreRefused) {
  WindowMap map;
  map.write_offset[0] = 0;
  // 1800h is one and a half pages. Page 0 is valid, so the refusal has to leave the scratch table
  // clean even with a good page ahead of the bad one.
  map.write_offset[1] = 0x1800;
  std::vector<int8_t> scratch(kVideoPages, int8_t(kNoSlot));
  EXPECT_THROW(ComputeWindowLayout(map, kVideoPages, scratch), std::invalid_argument);
  for (int8_t entry : scratch) EXPECT_EQ(entry, kNoSlot);
}

}  // namespace
}  // namespace vpc::testing
