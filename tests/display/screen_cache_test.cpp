// The screen cache over a banked card made of host memory: the queues enableCache lays
// out, flushing page by page with one bank change per page, the combining operations, and
// reserveCache.
#include "svga/targets/screen_cache.h"
#include "svga/modes/library_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "display/set_mode_fixture.h"
#include "display/virtual_pc_fixture.h"
#include "svga/banking/bank_tracking.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"

namespace svga_test {
namespace {

using svga::gs;

// One megabyte over 64 KB windows gives 16 banks, numbered 0 to 15, and rows of 1024 bytes give
// 1024 rows. The page numbers and offsets in the tests below depend on these three values.
constexpr int32_t kVideoBytes = 1 << 20;
constexpr int32_t kWindowBytes = 65536;
constexpr int32_t kRowBytes = 1024;

// 1 MB of video memory behind one 64 KB window; a bank switch stores the window and loads
// the new bank, and is recorded.
struct HostCard {
  std::vector<uint8_t> vram = std::vector<uint8_t>(kVideoBytes, 0);
  std::vector<uint8_t> window = std::vector<uint8_t>(kWindowBytes, 0);
  // The bank whose bytes the window holds. While a bank is shown, its copy in vram may be stale.
  int32_t shown = 0;
  std::vector<int32_t> switches;

  static HostCard* current;
  // Static, so that it can be installed as a plain function pointer in gs, and therefore it finds
  // its card through current, which must be set first. The bank is not range checked and must be 0
  // to 15.
  static void Switch(int32_t bank) {
    HostCard& card = *current;
    // The old bank is stored before the new one is loaded; the other way round, the pixels just
    // written to the window would be lost.
    std::memcpy(card.vram.data() + size_t(card.shown) * kWindowBytes, card.window.data(),
                kWindowBytes);
    card.shown = bank;
    std::memcpy(card.window.data(), card.vram.data() + size_t(bank) * kWindowBytes, kWindowBytes);
    card.switches.push_back(bank);
  }
  // What video memory holds, the window's bytes included.
  uint8_t at(int32_t offset) {
    // Switching to the bank already shown copies the window back into vram and reloads the same
    // bytes. The record this adds is popped again, so reading a pixel does not disturb the switch
    // counts.
    Switch(shown);
    switches.pop_back();
    return vram[size_t(offset)];
  }
};
HostCard* HostCard::current = nullptr;

class ScreenCacheTest : public VirtualPcTest {
 protected:
  void SetUp() override {
    VirtualPcTest::SetUp();
    HostCard::current = &card_;
    svga::ResetLibraryState();
    svga::AttachMachine(pc_.get());
    // These fields describe, by hand instead of through a mode set, a 1024 by 1024 mode in 8 bits
    // with 64 KB banks and cache pages of the same size, so page n is bank n and max_bank is 15.
    gs.cur_mode = 0x105;
    gs.graph_on = 1;
    gs.color_bits = 8;
    gs.vram_size = kVideoBytes;
    gs.physx = gs.logx = gs.bpr = kRowBytes;
    gs.physy = gs.logy = kVideoBytes / kRowBytes;
    gs.viewx2 = gs.logx - 1;
    gs.viewy2 = gs.logy - 1;
    gs.bank_granularity = gs.bank_size = kWindowBytes;
    gs.bank_mask = kWindowBytes - 1;
    gs.banks_per_window = 1;
    gs.pow_adr_to_bank = 16;
    gs.max_bank = kVideoBytes / kWindowBytes - 1;
    gs.cache_page_size = kWindowBytes;
    gs.cache_page_shift = 16;
    gs.cache_page_mask = kWindowBytes - 1;
    // Reads and writes share one window and one switch function, so a bank change moves both.
    gs.w_window = gs.r_window = card_.window.data();
    gs.writeBankPtr = gs.readBankPtr = gs.bothBankPtr = HostCard::Switch;
    gs.w_win_end = gs.r_win_end = kWindowBytes;
    svga::DisableCache();
  }
  void TearDown() override {
    // The library state is reset while current still points at the card, because Switch
    // dereferences it.
    svga::ResetLibraryState();
    HostCard::current = nullptr;
    VirtualPcTest::TearDown();
  }
  // The pixel at linear offset `offset` (rows of 1024 bytes).
  static void Cache(int32_t offset, int32_t colour) {
    // For example, offset 3 * 65536 + 100 = 196708 becomes x = 100, y = 192.
    gs.routines.cachePixel(offset % kRowBytes, offset / kRowBytes, colour);
  }
  // Entries waiting for a page: the distance from the start of its queue to its write pointer, 0
  // when it is empty.
  static int32_t Queued(int32_t page) { return int32_t(gs.cache_ptr[page] - gs.cache_start[page]); }

  HostCard card_;
};

TEST_F(ScreenCacheTest, EnableLaysOutOneQueuePerPage) {
  ASSERT_EQ(gs.routines.enableCache, nullptr);  // installed by SetS8Mode, called directly here
  ASSERT_EQ(svga::enableCache(65536), svga::kCacheEnabled);
  EXPECT_EQ(gs.cache_pages, 16);
  // 65536 bytes shared by 16 pages leave 4096 bytes each, which is 1024 entries of 4 bytes.
  EXPECT_EQ(gs.cache_per_page, 1024);
  // The loop includes index 16, one past the last page: that start marks the end of page 15's
  // queue.
  for (int32_t i = 0; i <= 16; ++i) EXPECT_EQ(gs.cache_start[i], gs.cache_buf + 1024 * i) << i;
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(gs.cache_ptr[i], gs.cache_start[i]);
  EXPECT_EQ(gs.lib_flags & (svga::kLibCacheOn | svga::kLibCacheAllocated),
            svga::kLibCacheOn | svga::kLibCacheAllocated);
  EXPECT_EQ(svga::enableCache(65536), svga::kCacheAlreadyOn);
}

// One row of mode settings and buffer size that enableCache must turn down, with the code it
// returns.
struct EnableRefusal {
  const char* name;
  int32_t cur_mode, color_bits, vram_size, cache_page_size, bytes;
  int32_t result;
};

class EnableRefusalTest : public ScreenCacheTest,
                          public testing::WithParamInterface<EnableRefusal> {};

TEST_P(EnableRefusalTest, LeavesTheCacheOff) {
  const EnableRefusal& c = GetParam();
  gs.cur_mode = c.cur_mode;
  gs.color_bits = c.color_bits;
  gs.vram_size = c.vram_size;
  gs.cache_page_size = c.cache_page_size;
  EXPECT_EQ(svga::enableCache(c.bytes), c.result);
  EXPECT_EQ(gs.lib_flags & svga::kLibCacheAllocated, 0u);
  EXPECT_EQ(gs.cache_buf, nullptr);
}

// 32 MB in 64 KB pages would be 512 pages. A page size of 0 gives no page count at all and is
// answered with the same code, as is a page larger than 64 KB.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnableRefusalTest,
    testing::Values(
        EnableRefusal{"VgaMode", 13, 8, kVideoBytes, 65536, 65536, svga::kCacheNoMode},
        EnableRefusal{"NoMode", -1, 8, kVideoBytes, 65536, 65536, svga::kCacheNoMode},
        EnableRefusal{"Deep", 0x111, 16, kVideoBytes, 65536, 65536, svga::kCacheNoMode},
        EnableRefusal{"TooManyPages", 0x105, 8, 32 << 20, 65536, 65536, svga::kCacheTooManyPages},
        EnableRefusal{"NoPageUnit", 0x105, 8, kVideoBytes, 0, 65536, svga::kCacheTooManyPages},
        EnableRefusal{"PagesOver64K", 0x105, 8, kVideoBytes, 131072, 65536,
                      svga::kCacheTooManyPages},
        EnableRefusal{"NoBytes", 0x105, 8, kVideoBytes, 65536, 0, svga::kCacheNoMemory}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ScreenCacheTest, FlushWritesPageByPageWithOneBankChangeEach) {
  ASSERT_EQ(svga::enableCache(65536), svga::kCacheEnabled);
  // The pages are queued out of order, and offset 100 of page 3 is queued twice, so the test can
  // tell page order from queueing order and see which duplicate survives.
  const std::vector<std::pair<int32_t, int32_t>> pixels = {
      {7 * 65536 + 5, 1}, {3 * 65536 + 100, 2}, {0 * 65536 + 9, 3},
      {7 * 65536 + 6, 4}, {3 * 65536 + 100, 5}, {15 * 65536 + 65535, 6}};
  for (const auto& [offset, colour] : pixels) Cache(offset, colour);
  EXPECT_EQ(Queued(7), 2);
  // Both entries for the same pixel stay queued; nothing is merged before the flush.
  EXPECT_EQ(Queued(3), 2);
  EXPECT_TRUE(card_.switches.empty());  // nothing reaches video memory before the flush

  gs.routines.flushCache();
  // Page 0 is mapped already; pages 3, 7 and 15 follow in order.
  EXPECT_EQ(card_.switches, (std::vector<int32_t>{3, 7, 15}));
  for (int32_t page = 0; page < 16; ++page) EXPECT_EQ(Queued(page), 0) << page;
  EXPECT_EQ(card_.at(7 * 65536 + 5), 1);
  EXPECT_EQ(card_.at(7 * 65536 + 6), 4);
  EXPECT_EQ(card_.at(3 * 65536 + 100), 5);  // the later entry wins
  EXPECT_EQ(card_.at(9), 3);
  EXPECT_EQ(card_.at(15 * 65536 + 65535), 6);
  // Both bank fields are left at the last page flushed.
  EXPECT_EQ(gs.w_bank, 15);
  EXPECT_EQ(gs.r_bank, 15);

  card_.switches.clear();
  gs.routines.flushCache();  // nothing queued: nothing moves
  EXPECT_TRUE(card_.switches.empty());
}

struct OperationCase {
  int32_t operation;
  uint8_t before, colour, after;
};

class CacheOperationTest : public ScreenCacheTest,
                           public testing::WithParamInterface<OperationCase> {};

TEST_P(CacheOperationTest, CombinesWithTheByteInVideoMemory) {
  // Bank 2 can be written straight into vram because the window shows bank 0. A byte of bank 0 set
  // this way would be overwritten when the window is stored.
  card_.vram[2 * 65536 + 40] = GetParam().before;
  ASSERT_EQ(svga::enableCache(8192), svga::kCacheEnabled);
  gs.cache_op = GetParam().operation;
  Cache(2 * 65536 + 40, GetParam().colour);
  gs.routines.flushCache();
  EXPECT_EQ(card_.at(2 * 65536 + 40), GetParam().after);
}

// Operation 0 replaces, 1 is XOR (5A ^ 0F = 55), 2 is AND, 3 is OR. Operation 4 adds and 5
// subtracts, both modulo 256: F0 + 20 = 110 keeps 10, and 10 - 20 gives F0. Numbers 6 and 21 leave
// the byte as it was.
INSTANTIATE_TEST_SUITE_P(
    Operations, CacheOperationTest,
    testing::Values(OperationCase{0, 0x5A, 0x0F, 0x0F}, OperationCase{1, 0x5A, 0x0F, 0x55},
                    OperationCase{2, 0x5A, 0x0F, 0x0A}, OperationCase{3, 0x5A, 0x0F, 0x5F},
                    OperationCase{4, 0xF0, 0x20, 0x10}, OperationCase{5, 0x10, 0x20, 0xF0},
                    OperationCase{6, 0x5A, 0x0F, 0x5A}, OperationCase{21, 0x5A, 0x0F, 0x5A}));

TEST_F(ScreenCacheTest, FullQueueIsFlushedByTheProducer) {
  ASSERT_EQ(svga::enableCache(16 * 4 * 4), svga::kCacheEnabled);  // 4 entries per page
  ASSERT_EQ(gs.cache_per_page, 4);
  // Five pixels go to a queue of four. The first four have been written out by the end of the loop
  // and only the fifth still waits, so its pixel reads 0.
  for (int32_t i = 0; i < 5; ++i) Cache(65536 + i, 0x30 + i);
  EXPECT_EQ(Queued(1), 1);
  EXPECT_EQ(card_.at(65536 + 3), 0x33);
  EXPECT_EQ(card_.at(65536 + 4), 0);
}

TEST_F(ScreenCacheTest, LinearFramebufferFlushesWithoutBankChanges) {
  std::vector<uint8_t> framebuffer(kVideoBytes, 0);
  // The window now spans the whole megabyte, so every offset is reachable directly. Switch is
  // still installed and would record a bank change if one were made.
  gs.w_window = gs.r_window = framebuffer.data();
  gs.lib_flags |= svga::kLibLinearFramebuffer;
  gs.bank_size = kVideoBytes;
  gs.w_win_end = gs.r_win_end = kVideoBytes;
  ASSERT_EQ(svga::enableCache(65536), svga::kCacheEnabled);
  Cache(9 * 65536 + 3, 0x44);
  Cache(65536 - 1, 0x45);
  gs.routines.flushCache();
  EXPECT_TRUE(card_.switches.empty());
  EXPECT_EQ(framebuffer[9 * 65536 + 3], 0x44);
  EXPECT_EQ(framebuffer[65535], 0x45);
}

TEST_F(ScreenCacheTest, NoFlushWhileDrawingIntoAnImage) {
  ASSERT_EQ(svga::enableCache(65536), svga::kCacheEnabled);
  Cache(4 * 65536, 0x12);
  gs.lib_flags |= svga::kLibDrawToImage;
  // With the image flag set, the flush must keep the entry instead of dropping it; clearing the
  // flag lets the next flush write it.
  gs.routines.flushCache();
  EXPECT_EQ(Queued(4), 1);
  gs.lib_flags &= ~svga::kLibDrawToImage;
  gs.routines.flushCache();
  EXPECT_EQ(card_.at(4 * 65536), 0x12);
}

TEST_F(ScreenCacheTest, ReserveFlushesOnlyWhenAPageIsShort) {
  ASSERT_EQ(svga::enableCache(65536), svga::kCacheEnabled);
  for (int32_t i = 0; i < 1000; ++i) Cache(2 * 65536 + i, 1);
  EXPECT_EQ(gs.routines.reserveCache(0, 1, 1000), 1000);  // page 2 is not asked about
  EXPECT_EQ(Queued(2), 1000);
  // 1000 queued plus 24 wanted is exactly 1024, so the request fits without a flush.
  EXPECT_EQ(gs.routines.reserveCache(2, 2, 24), 24);
  EXPECT_EQ(Queued(2), 1000);
  // One entry more no longer fits, so the queue is flushed. The first page of -5 lies outside the
  // card and is tolerated.
  EXPECT_EQ(gs.routines.reserveCache(-5, 2, 25), 25);
  EXPECT_EQ(Queued(2), 0);
  Cache(5, 1);
  // The last page is also out of range here, and 2000 entries exceed any queue: the answer is the
  // capacity, 1024, after page 0 has been emptied.
  EXPECT_EQ(gs.routines.reserveCache(0, 1000, 2000), 1024);
  EXPECT_EQ(Queued(0), 0);
}

TEST_F(ScreenCacheTest, DisableFreesAndQuietsTheEntries) {
  ASSERT_EQ(svga::enableCache(65536), svga::kCacheEnabled);
  gs.lib_flags |= svga::kLibTextCached;
  svga::DisableCache();
  EXPECT_EQ(gs.cache_buf, nullptr);
  EXPECT_EQ(gs.lib_flags & (svga::kLibTextCached | svga::kLibCacheOn | svga::kLibCacheAllocated),
            0u);
  // The routine pointers must stay callable with the cache off: pixels are dropped, and the
  // reserve and glyph calls return 0.
  Cache(65536, 3);
  gs.routines.flushCache();
  EXPECT_EQ(gs.routines.reserveCache(0, 1, 10), 0);
  EXPECT_EQ(gs.routines.cacheGlyph(0, 0, 0, nullptr), 0);
  EXPECT_TRUE(card_.switches.empty());
  EXPECT_EQ(card_.at(65536), 0);
  ASSERT_EQ(svga::enableCache(65536), svga::kCacheEnabled);  // and on again
}

}  // namespace
}  // namespace svga_test
