// Display pages: equal slices of video memory, each one screen of rows, that drawing can be
// pointed at (page_origin) and that the display can be panned to (setDisplayStart).
#pragma once

#include <cstdint>

namespace svga {

// Results of the page operations.
inline constexpr int32_t kPageDone = 0;           ///< done
inline constexpr int32_t kPageOutOfRange = 1;     ///< no such page
inline constexpr int32_t kPageDisplayFailed = 2;  ///< ShowPage: setDisplayStart refused
inline constexpr int32_t kPageNoMode = 1;         ///< GetDrawPageOrigin: nothing to report

/// page_size = bpr rounded up to a multiple of 4, times physy; n_pages = vram_size /
/// page_size; page_start[i] = i * page_size for the first min(n_pages, 16) pages, 0 for the
/// rest. Mode-set code calls it once the geometry is known.
void SetUpPages();

/// Points drawing at page n: page_origin = page_start[n]. Out of range (n < 0, n >= n_pages,
/// or beyond the 16 recorded page starts) gives kPageOutOfRange and changes nothing.
int32_t SetDrawPage(int32_t n);

/// The pixel position of page_origin. kPageNoMode (outputs untouched) for a null pointer or
/// while no mode is established.
int32_t GetDrawPageOrigin(int32_t* x, int32_t* y);

/// Pans the display to page n through setDisplayStart. kPageOutOfRange for n out of range
/// (always so before a mode is established: there are no pages then); kPageDisplayFailed
/// when setDisplayStart reports failure or none is installed.
int32_t ShowPage(int32_t n);

}  // namespace svga
