/*
 * Checks how video memory is divided into pages and how a page is chosen for drawing or for
 * display. SetUpPages turns the mode's geometry in the shared state into a page size, a page count
 * and a table of starts. SetDrawPage copies a start into the page origin, and ShowPage turns one
 * into a column and row for the display start routine. Tests therefore establish a mode before
 * they use pages. A table for the base-2 logarithm helper ends the file.
 */
#include <gtest/gtest.h>

#include <vector>

#include "svga/core/graphics_state.h"
#include "svga/modes/library_state.h"
#include "svga/util/power_of_two.h"
#include "svga/view/pages.h"

namespace svga {
namespace {

struct DisplayStartCall {
  int32_t x;
  int32_t y;
};
// The routine under test is called through a plain function pointer, which can carry no context,
// so the log and the scripted result are file-level variables that SetUp resets.
std::vector<DisplayStartCall> display_start_calls;
int32_t display_start_result = 0;

// A result other than zero stands for a failed pan, which ShowPage must report to its caller.
int32_t RecordDisplayStart(int32_t x, int32_t y) {
  display_start_calls.push_back({x, y});
  return display_start_result;
}

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLibraryState();
    display_start_calls.clear();
    display_start_result = 0;
  }

  // A 640x480 mode in 1 MB, as SetS8Mode leaves it.
  static void EstablishMode(int32_t bpr, int32_t physy, int32_t vram_size) {
    // SetUpPages works from these fields, so they have to be set before it is called.
    gs.graph_on = 1;
    gs.cur_mode = 257;
    gs.color_bits = 8;
    gs.bpr = bpr;
    gs.physy = physy;
    gs.vram_size = vram_size;
    SetUpPages();
  }
};

struct PagesCase {
  int32_t bpr;
  int32_t physy;
  int32_t vram_size;
  int32_t page_size;
  int32_t n_pages;
};

// The count is the memory size divided by the page size, rounded down: 1048576 / 307200 gives 3. A
// row of 642 bytes is rounded up to 644, so ten rows take 6440 bytes and 162 pages fit. A height
// of zero gives a page size of zero, which must yield no pages and not a division by zero.
TEST_F(PagesTest, SetUpPagesDividesVideoMemory) {
  const PagesCase cases[] = {
      {640, 480, 1 << 20, 307200, 3},
      {642, 10, 1 << 20, 6440, 162},      // rows rounded up to a multiple of 4 bytes
      {320, 200, 4 << 20, 64000, 65},     // more pages than recorded starts
      {1024, 768, 512 << 10, 786432, 0},  // not even one page
      {640, 0, 1 << 20, 0, 0},
  };
  for (const PagesCase& c : cases) {
    EstablishMode(c.bpr, c.physy, c.vram_size);
    EXPECT_EQ(gs.page_size, c.page_size) << c.bpr << "x" << c.physy;
    EXPECT_EQ(gs.n_pages, c.n_pages) << c.bpr << "x" << c.physy;
    for (int32_t i = 0; i < kMaxPages; ++i) {
      // The cases share one state. The 320x200 case fills the whole table, so the zeros expected
      // in the next case show that SetUpPages clears old starts.
      const int32_t expected = i < c.n_pages ? i * c.page_size : 0;
      EXPECT_EQ(gs.page_start[i], expected) << "page " << i;
    }
  }
}

TEST_F(PagesTest, OneMegabyteAt640x480HasThreePages) {
  EstablishMode(640, 480, 1 << 20);
  const int32_t expected[kMaxPages] = {0, 307200, 614400};
  for (int32_t i = 0; i < kMaxPages; ++i) EXPECT_EQ(gs.page_start[i], expected[i]);
}

TEST_F(PagesTest, SetDrawPageInAndOutOfRange) {
  EstablishMode(640, 480, 1 << 20);
  EXPECT_EQ(SetDrawPage(1), kPageDone);
  EXPECT_EQ(gs.page_origin, 307200);
  // The first value is one past the last page, the others are far out or negative. A refused page
  // must leave the draw origin where it was.
  for (int32_t n : {3, -1, 16, INT32_MIN}) {
    EXPECT_EQ(SetDrawPage(n), kPageOutOfRange) << n;
    EXPECT_EQ(gs.page_origin, 307200) << n;
  }
  EXPECT_EQ(SetDrawPage(0), kPageDone);
  EXPECT_EQ(gs.page_origin, 0);
}

TEST_F(PagesTest, PagesBeyondTheRecordedStartsAreOutOfRange) {
  EstablishMode(320, 200, 4 << 20);
  // Memory holds 65 pages here but starts are recorded for 16 of them, so the usable range is 0 to
  // 15 and the table is not read past its end.
  ASSERT_GT(gs.n_pages, kMaxPages);
  EXPECT_EQ(SetDrawPage(15), kPageDone);
  EXPECT_EQ(gs.page_origin, 15 * 64000);
  EXPECT_EQ(SetDrawPage(16), kPageOutOfRange);
  EXPECT_EQ(ShowPage(16), kPageOutOfRange);
  EXPECT_EQ(gs.page_origin, 15 * 64000);
}

struct OriginCase {
  int32_t color_bits;
  int32_t bpr;
  int32_t page_origin;
  int32_t x;
  int32_t y;
};

// The row is the origin divided by the bytes per row, and the column is the remainder divided by
// the bytes per pixel. With 1280 bytes per row, 1282 is row 1 with 2 bytes left, which is column 1
// at 16 bits. A 15-bit pixel also takes two bytes and a 24-bit pixel three.
TEST_F(PagesTest, GetDrawPageOriginGivesPixelPosition) {
  const OriginCase cases[] = {
      {8, 640, 307200, 0, 480},       {8, 640, 1000, 360, 1},
      {16, 1280, 1282, 1, 1},  // two bytes per pixel
      {15, 1280, 2560 + 640, 320, 2}, {24, 1920, 1920 * 3 + 30, 10, 3},
  };
  for (const OriginCase& c : cases) {
    // The fields are set directly, without SetUpPages, so that the origin can lie anywhere and not
    // just at a page start.
    gs.graph_on = 1;
    gs.color_bits = c.color_bits;
    gs.bpr = c.bpr;
    gs.page_origin = c.page_origin;
    int32_t x = -1;
    int32_t y = -1;
    EXPECT_EQ(GetDrawPageOrigin(&x, &y), kPageDone);
    EXPECT_EQ(x, c.x) << c.color_bits << " bits, origin " << c.page_origin;
    EXPECT_EQ(y, c.y) << c.color_bits << " bits, origin " << c.page_origin;
  }
}

TEST_F(PagesTest, GetDrawPageOriginNeedsPointersAndAMode) {
  int32_t x = -7;
  int32_t y = -7;
  EXPECT_EQ(GetDrawPageOrigin(&x, &y), kPageNoMode);  // nothing established yet
  EstablishMode(640, 480, 1 << 20);
  // One null pointer is enough to refuse the call, with the same code as for a missing mode, and
  // nothing is written through the other pointer.
  EXPECT_EQ(GetDrawPageOrigin(nullptr, &y), kPageNoMode);
  EXPECT_EQ(GetDrawPageOrigin(&x, nullptr), kPageNoMode);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -7);
}

TEST_F(PagesTest, ShowPagePansThroughSetDisplayStart) {
  // The page size counts rows of 644 bytes but the display still steps by 642, so the start falls
  // inside a row: 6440 = 10 * 642 + 20.
  EstablishMode(642, 10, 1 << 20);  // page 1 starts at 6440: column 20 of row 10
  gs.routines.setDisplayStart = RecordDisplayStart;
  EXPECT_EQ(ShowPage(1), kPageDone);
  ASSERT_EQ(display_start_calls.size(), 1u);
  EXPECT_EQ(display_start_calls[0].x, 20);
  EXPECT_EQ(display_start_calls[0].y, 10);

  display_start_result = 1;
  EXPECT_EQ(ShowPage(0), kPageDisplayFailed);
  EXPECT_EQ(ShowPage(gs.n_pages), kPageOutOfRange);
  EXPECT_EQ(ShowPage(-1), kPageOutOfRange);
  // The two calls are the successful one and the failed one. Pages out of range are refused before
  // the routine is reached.
  EXPECT_EQ(display_start_calls.size(), 2u);

  // A missing routine is reported as a display failure and is not called.
  gs.routines.setDisplayStart = nullptr;
  EXPECT_EQ(ShowPage(0), kPageDisplayFailed);
}

// After a reset there are no pages, so even page 0 is refused and the routine stays uncalled.
TEST_F(PagesTest, ShowPageBeforeAnyModeIsOutOfRange) {
  gs.routines.setDisplayStart = RecordDisplayStart;
  EXPECT_EQ(ShowPage(0), kPageOutOfRange);
  EXPECT_TRUE(display_start_calls.empty());
}

// Values between powers of two round down, so 6 gives 2. Zero and negative values give 0, which
// leaves a shifted value unchanged.
TEST(ShiftCountTest, Log2OfGeometryValues) {
  const struct {
    int32_t value;
    int32_t shifts;
  } cases[] = {
      {1, 0},        {2, 1},     {4096, 12}, {16384, 14},      {65536, 16}, {1 << 20, 20},
      {1 << 30, 30}, {3, 1},     {6, 2},     {0x7FFFFFFF, 30},  // not powers of two: floor
      {0, 0},        {-4096, 0},  // no valid granularity: a shift of nothing
  };
  for (const auto& c : cases) EXPECT_EQ(bits::Log2(c.value), c.shifts) << c.value;
}

}  // namespace
}  // namespace svga
