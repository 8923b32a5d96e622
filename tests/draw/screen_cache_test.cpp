// The screen-cache producers of the set: cachePixel, the cached run kernels and DrawLine in
// mode 2. The cache itself (enable, flush, reserve) is stood in for by a small fake that
// keeps the documented behaviour and applies flushed entries to a flat picture.
#include <gtest/gtest.h>

#include <vector>

#include "banking/fake_card.h"
#include "banking/test_machine.h"
#include "draw/draw_fixture.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/lines.h"
#include "svga/draw/svga256.h"
#include "svga/platform/machine.h"

namespace draw_test {
namespace {

using svga::gs;

constexpr int32_t kBpr = 640;
constexpr int32_t kPages = 8;  // 512 KB in 64 KB cache pages

class ScreenCache : public ::testing::Test {
 protected:
  void SetUp() override {
    svga::AttachMachine(&machine_);
    InstallCard(card_, kBpr);
    current_ = this;
    UseQueues(64);
    gs.cache_op = 0;
    gs.routines.cachePixel = svga::svga256::cachePixel;
    gs.routines.flushCache = &Flush;
    gs.routines.reserveCache = &Reserve;
  }
  void TearDown() override {
    gs.cache_pages = 0;
    gs.routines.flushCache = nullptr;
    gs.routines.reserveCache = nullptr;
    svga::AttachMachine(nullptr);
    current_ = nullptr;
  }

  void UseQueues(int32_t entries_per_page) {
    buffer_.assign(static_cast<size_t>(kPages * entries_per_page), 0);
    gs.cache_page_size = 65536;
    gs.cache_page_shift = 16;
    gs.cache_page_mask = 0xFFFF;
    gs.cache_pages = kPages;
    gs.cache_per_page = entries_per_page;
    for (int32_t i = 0; i <= kPages; ++i) gs.cache_start[i] = buffer_.data() + i * entries_per_page;
    for (int32_t i = 0; i < kPages; ++i) gs.cache_ptr[i] = gs.cache_start[i];
  }
  std::vector<uint32_t> Queue(int32_t page) const {
    return std::vector<uint32_t>(gs.cache_start[page], gs.cache_ptr[page]);
  }

  // Applies every queued plain store to `flushed` and empties the queues.
  static void Flush() {
    ++current_->flushes_;
    for (int32_t page = 0; page < gs.cache_pages; ++page) {
      for (uint32_t* entry = gs.cache_start[page]; entry < gs.cache_ptr[page]; ++entry) {
        current_->flushed_[static_cast<size_t>(page) * 65536 + (*entry & 0xFFFF)] =
            static_cast<uint8_t>(*entry >> 16);
      }
      gs.cache_ptr[page] = gs.cache_start[page];
    }
  }
  static int32_t Reserve(int32_t first, int32_t last, int32_t entries) {
    first = std::max(first, 0);
    last = std::min(last, gs.cache_pages - 1);
    if (entries > gs.cache_per_page) {
      Flush();
      return gs.cache_per_page;
    }
    for (int32_t page = first; page <= last; ++page) {
      if (gs.cache_start[page + 1] - gs.cache_ptr[page] < entries) {
        Flush();
        break;
      }
    }
    return entries;
  }

  TestMachine machine_;
  FakeCard card_{{512 * 1024, 65536, 65536, WindowLayout::single}};
  std::vector<uint32_t> buffer_;
  std::vector<uint8_t> flushed_ = std::vector<uint8_t>(512 * 1024, 0);
  int32_t flushes_ = 0;
  inline static ScreenCache* current_ = nullptr;
};

TEST_F(ScreenCache, CachePixelAppendsOneEntryWithInterruptsHeld) {
  gs.cache_op = 3;
  for (const bool enabled : {true, false}) {
    machine_.interrupt_flag = enabled;
    machine_.flag_changes = 0;
    gs.routines.cachePixel(10, 205, 0x1AB);  // offset 131210: page 2, 138 into it
    EXPECT_EQ(machine_.interrupt_flag, enabled);
    EXPECT_GE(machine_.flag_changes, 1);  // it was switched off for the append
  }
  EXPECT_EQ(Queue(2), (std::vector<uint32_t>{0x03AB0000u | 138, 0x03AB0000u | 138}));
  EXPECT_EQ(flushes_, 0);
}

TEST_F(ScreenCache, CachePixelOutsideTheViewAppendsNothing) {
  SetViewFields({0, 0, 100, 100});
  gs.routines.cachePixel(101, 5, 1);
  gs.routines.cachePixel(5, -1, 1);
  for (int32_t page = 0; page < kPages; ++page) EXPECT_TRUE(Queue(page).empty());
}

TEST_F(ScreenCache, AFullQueueIsFlushedBeforeTheAppend) {
  for (int i = 0; i < 64; ++i) gs.routines.cachePixel(i, 110, 7);  // page 1, now full
  EXPECT_EQ(flushes_, 0);
  gs.routines.cachePixel(100, 110, 8);
  EXPECT_EQ(flushes_, 1);
  EXPECT_EQ(Queue(1), (std::vector<uint32_t>{0x00080000u | (110 * 640 + 100 - 65536)}));
  EXPECT_EQ(flushed_[110 * 640 + 63], 7);
}

// Each cached kernel puts its pixels into the queues of the pages that hold them: flushed,
// they make the picture the plain kernel draws, whichever way the run crosses a page.
TEST_F(ScreenCache, CachedKernelsFollowThePixelsPage) {
  UseQueues(1024);
  struct Pair {
    svga::LineKernel cached;
    svga::LineKernel plain;
    uint32_t slope;
  };
  const Pair pairs[] = {{svga::svga256::lineXDownCached, svga::svga256::lineXDown, 0x30000000u},
                        {svga::svga256::lineXUpCached, svga::svga256::lineXUp, 0xD0000000u},
                        {svga::svga256::lineYRightCached, svga::svga256::lineYRight, 0x30000000u},
                        {svga::svga256::lineYLeftCached, svga::svga256::lineYLeft, 0xD0000000u}};
  ImageScreen image(kBpr, 819);
  for (const Pair& pair : pairs) {
    // From the start of page 1 (row 102 holds the page end): the up-going runs reach back
    // into page 0, the others run on into pages 2 and 3.
    const uint32_t start = 105 * kBpr + 300, count_colour = (0x42u << 16) | 300;
    pair.cached(pair.slope, count_colour, start, 0x80000000u);
    InstallImage(image);
    pair.plain(pair.slope, count_colour, start, 0x80000000u);
    card_.Resume();
  }
  EXPECT_FALSE(Queue(0).empty());
  EXPECT_FALSE(Queue(1).empty());
  Flush();
  flushed_.resize(image.pixels.size());
  EXPECT_TRUE(SamePicture(flushed_, image.pixels, kBpr));
}

TEST_F(ScreenCache, LinesInModeTwoMakeThePlainPicture) {
  UseQueues(4096);
  ImageScreen image(kBpr, 819);
  Random random(21);
  for (int i = 0; i < 400; ++i) {
    const svga::Box view = random.view(kBpr, 819);
    const int32_t x1 = random.range(-100, 740), y1 = random.range(-100, 900);
    const int32_t x2 = random.range(-100, 740), y2 = random.range(-100, 900);
    const int32_t colour = random.range(1, 255);
    card_.Resume();
    SetViewFields(view);
    ASSERT_EQ(svga::DrawLine(x1, y1, x2, y2, colour, svga::kLineCached), svga::kLineDone);
    InstallImage(image);
    SetViewFields(view);
    svga::DrawLine(x1, y1, x2, y2, colour, svga::kLinePlain);
  }
  Flush();
  flushed_.resize(image.pixels.size());
  EXPECT_TRUE(SamePicture(flushed_, image.pixels, kBpr));
}

TEST_F(ScreenCache, ALineLongerThanAQueueIsRefusedWhole) {
  // 64 entries per page: a line of 64 pixels fits, one of 65 does not.
  EXPECT_EQ(svga::DrawLine(0, 0, 63, 0, 5, svga::kLineCached), svga::kLineDone);
  EXPECT_EQ(Queue(0).size(), 64u);
  EXPECT_EQ(svga::DrawLine(0, 1, 64, 1, 5, svga::kLineCached), svga::kLineNoCacheRoom);
  for (int32_t page = 0; page < kPages; ++page) EXPECT_TRUE(Queue(page).empty());
  EXPECT_EQ(flushed_[1 * kBpr + 10], 0);  // the refused line was not drawn
}

TEST_F(ScreenCache, ASinglePointGoesThroughCachePixel) {
  EXPECT_EQ(svga::DrawLine(5, 5, 5, 5, 9, svga::kLineCached), svga::kLineDone);
  EXPECT_EQ(Queue(0), (std::vector<uint32_t>{0x00090000u | (5 * 640 + 5)}));
}

}  // namespace
}  // namespace draw_test
