// The screen cache: pixels queued per page of video memory and written page by page, so
// that a figure drawn all over the screen costs one bank change per page instead of one per
// crossing.
//
// One heap block holds cache_pages equal parts, one per cache page (the window size, or
// 64 KB with the linear framebuffer); cache_start[i] is the start of part i and
// cache_start[cache_pages] the end of the last, cache_ptr[i] the next free entry of part i.
// An entry is (operation << 24) | (colour << 16) | offset within the page. The producers
// (cachePixel and the cached line kernels of the 8-bit set) append; flushCache applies.
#pragma once

#include <cstdint>

namespace svga {

// enableCache results.
inline constexpr int32_t kCacheEnabled = 0;    ///< the cache is on
inline constexpr int32_t kCacheAlreadyOn = 1;  ///< the cache was on already
inline constexpr int32_t kCacheNoMemory = 2;   ///< no memory for the queues
/// More than 256 pages, none, or pages over 64 KB.
inline constexpr int32_t kCacheTooManyPages = 3;
inline constexpr int32_t kCacheNoMode = 4;  ///< no 8-bit mode above the VGA modes

// Entry operations. 0 stores the colour; 1 to 5 combine it with the byte in video memory.
// Nothing in the library makes the blending codes above 5, and flushCache skips them.
inline constexpr uint8_t kCacheStore = 0;     ///< store the colour
inline constexpr uint8_t kCacheXor = 1;       ///< exclusive-or it into the byte
inline constexpr uint8_t kCacheAnd = 2;       ///< and it into the byte
inline constexpr uint8_t kCacheOr = 3;        ///< or it into the byte
inline constexpr uint8_t kCacheAdd = 4;       ///< byte + colour, wrapping at 256
inline constexpr uint8_t kCacheSubtract = 5;  ///< byte - colour

/// Allocates `bytes` for the queues and switches the cache on (lib_flags bits 2 and 18):
/// cachePixel, flushCache and reserveCache get their working forms.
int32_t enableCache(int32_t bytes);

/// Applies every queued entry, page by page in page order and each page's entries in the
/// order they were made, and empties the queues. With windows, both banks are moved onto
/// each page that has entries. Does nothing while drawing is redirected into an image (the
/// windows then show the image, not video memory); the entries wait for the next flush.
void flushCache();

/// Makes room for `entries` entries in every page from `first_page` to `last_page` (clamped
/// to the pages there are): flushes when one of them has less room. More entries than a
/// part holds: flushes and returns the part's size, which callers take as failure.
int32_t reserveCache(int32_t first_page, int32_t last_page, int32_t entries);

/// Frees the block when the cache is allocated, installs the do-nothing forms of
/// cachePixel, cacheGlyph, cacheGlyphPattern, flushCache and reserveCache (which then makes
/// room for nothing: 0) and clears lib_flags bits 1, 2 and 18.
void DisableCache();
/// The same without freeing: for a block that was freed already.
void DisableCacheKeep();

}  // namespace svga
