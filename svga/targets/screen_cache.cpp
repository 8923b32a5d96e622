/*
 * Queues pixel operations in one heap block and later applies them to video memory a page at a
 * time. enableCache divides the block into equal queues and puts the working routines into
 * gs.routines; DisableCache frees it and puts stubs there instead. In between, reserveCache checks
 * for room before entries are appended, and flushCache runs each filled page through FlushPage and
 * ApplyEntries. The queue pointers live in gs, and kLibCacheAllocated tells whether they may be
 * used.
 */
#include "svga/targets/screen_cache.h"

#include <algorithm>
#include <cstdlib>

#include "svga/banking/bank_tracking.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/glyph_routines.h"
#include "svga/draw/svga256.h"
#include "svga/platform/interrupts.h"

namespace svga {
namespace {

constexpr int32_t kLastVgaMode = 15;
constexpr int32_t kEntryBytes = 4;
// An entry keeps 16 bits of offset within its page.
constexpr int32_t kLargestCachePage = 65536;

void noCachePixel(int32_t, int32_t, int32_t) {}
int32_t noCacheGlyph(int32_t, int32_t, uint32_t, const Font*) { return 0; }
int32_t noCacheGlyphPattern(int32_t, int32_t, uint32_t, const GlyphPattern*) { return 0; }
void noFlushCache() {}
int32_t noReserveCache(int32_t, int32_t, int32_t) { return 0; }

uint8_t Combine(uint8_t operation, uint8_t byte, uint8_t colour) {
  switch (operation) {
    case kCacheXor: return byte ^ colour;
    case kCacheAnd: return byte & colour;
    case kCacheOr: return byte | colour;
    // The casts wrap the result to a byte: 250 + 10 gives 4 here, and 5 - 10 gives 251 in the next
    // case.
    case kCacheAdd: return static_cast<uint8_t>(byte + colour);
    case kCacheSubtract: return static_cast<uint8_t>(byte - colour);
    default: return byte;
  }
}

void ApplyEntries(int32_t page, uint8_t* write_base, const uint8_t* read_base) {
  // Queue order matters when a pixel has several entries, since a store followed by an
  // exclusive-or differs from the reverse. Entry 0x01200010 is operation 1, colour 0x20, offset
  // 0x10: a byte of 0x05 there becomes 0x25.
  for (const uint32_t* entry = gs.cache_start[page]; entry < gs.cache_ptr[page]; ++entry) {
    const auto operation = static_cast<uint8_t>(*entry >> 24);
    const auto colour = static_cast<uint8_t>(*entry >> 16);
    const uint32_t offset = (*entry & 0xFFFF) & static_cast<uint32_t>(gs.cache_page_mask);
    if (operation == kCacheStore) {
      write_base[offset] = colour;
    } else if (operation <= kCacheSubtract) {
      write_base[offset] = Combine(operation, read_base[offset], colour);
    }
  }
}

void FlushPage(int32_t page) {
  if ((gs.lib_flags & kLibLinearFramebuffer) != 0) {
    const int64_t page_offset = int64_t{page} * gs.cache_page_size;
    ApplyEntries(page, gs.w_window + page_offset, gs.r_window + page_offset);
    return;
  }
  // Pages and banks may count in different units. With a page shift of 16, page 3 starts at
  // 196608, which is bank 3 for a bank shift of 16 but bank 48 for a shift of 12.
  const int32_t bank = (page << gs.cache_page_shift) >> gs.pow_adr_to_bank;
  if (bank != gs.w_bank) setWriteBank(bank);
  if (bank != gs.r_bank) setReadBank(bank);
  ApplyEntries(page, gs.w_window, gs.r_window);
}

// Stubs rather than null pointers, so callers can go through the routine table without asking
// whether the cache is on.
void InstallIdleForms() {
  gs.routines.cachePixel = noCachePixel;
  gs.routines.cacheGlyph = noCacheGlyph;
  gs.routines.cacheGlyphPattern = noCacheGlyphPattern;
  gs.routines.flushCache = noFlushCache;
  gs.routines.reserveCache = noReserveCache;
  gs.lib_flags &= ~(kLibTextCached | kLibCacheOn | kLibCacheAllocated);
}

}  // namespace

int32_t enableCache(int32_t bytes) {
  if ((gs.lib_flags & kLibCacheAllocated) != 0) return kCacheAlreadyOn;
  if (gs.cur_mode <= kLastVgaMode || gs.color_bits != 8) return kCacheNoMode;
  // Also keeps a page size of zero out of the division below.
  if (gs.cache_page_size <= 0 || gs.cache_page_size > kLargestCachePage) return kCacheTooManyPages;
  const int32_t pages = gs.vram_size / gs.cache_page_size;
  if (pages <= 0 || pages > kMaxCachePages) return kCacheTooManyPages;
  if (bytes <= 0) return kCacheNoMemory;
  auto* block = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(bytes)));
  if (block == nullptr) return kCacheNoMemory;

  gs.cache_buf = block;
  gs.cache_pages = pages;
  // 1 MB of video memory in 64 KB pages is 16 pages, so 65536 bytes give each 1024 entries. Fewer
  // than four bytes per page give 0, and reserveCache then answers 0 to a request for one entry or
  // more.
  gs.cache_per_page = bytes / (pages * kEntryBytes);
  gs.cache_start[0] = block;
  // Runs one step past the last page, so cache_start needs pages + 1 elements; reserveCache reads
  // element page + 1 as the end of a queue.
  for (int32_t i = 1; i <= pages; ++i) {
    gs.cache_start[i] = gs.cache_start[i - 1] + gs.cache_per_page;
  }
  for (int32_t i = 0; i < pages; ++i) gs.cache_ptr[i] = gs.cache_start[i];

  // Set once the queues are laid out, because flushCache and reserveCache take this flag as leave
  // to use the pointers.
  gs.lib_flags |= kLibCacheOn | kLibCacheAllocated;
  gs.routines.cachePixel = svga256::cachePixel;
  gs.routines.cacheGlyph = svga256::cacheGlyph;
  gs.routines.cacheGlyphPattern = svga256::cacheGlyphPattern;
  gs.routines.flushCache = flushCache;
  gs.routines.reserveCache = reserveCache;
  return kCacheEnabled;
}

void flushCache() {
  if ((gs.lib_flags & kLibCacheAllocated) == 0 || (gs.lib_flags & kLibDrawToImage) != 0) return;
  // The retrace tick may flush too: an entry applied twice would undo an exclusive-or, so
  // a flush is not interrupted.
  const InterruptsHeld held;
  for (int32_t page = 0; page < gs.cache_pages; ++page) {
    // Skipped before FlushPage, so an empty page costs no bank change.
    if (gs.cache_ptr[page] <= gs.cache_start[page]) continue;
    FlushPage(page);
    gs.cache_ptr[page] = gs.cache_start[page];
  }
}

int32_t reserveCache(int32_t first_page, int32_t last_page, int32_t entries) {
  if ((gs.lib_flags & kLibCacheAllocated) == 0) return 0;
  const int32_t first = std::max(first_page, 0);
  const int32_t last = std::min(last_page, gs.cache_pages - 1);
  if (entries > gs.cache_per_page) {
    flushCache();
    return gs.cache_per_page;
  }
  for (int32_t page = first; page <= last; ++page) {
    // The difference counts entries, not bytes: with 1000 of 1024 used, 24 are left and a request
    // for 32 flushes. flushCache covers all pages, so the first short one ends the search.
    if (gs.cache_start[page + 1] - gs.cache_ptr[page] < entries) {
      flushCache();
      break;
    }
  }
  return entries;
}

void DisableCache() {
  // Entries still queued are dropped with the block, not drawn; a caller that wants them on the
  // screen flushes first.
  if ((gs.lib_flags & kLibCacheAllocated) != 0) {
    std::free(gs.cache_buf);
    gs.cache_buf = nullptr;
  }
  DisableCacheKeep();
}

void DisableCacheKeep() { InstallIdleForms(); }

}  // namespace svga
