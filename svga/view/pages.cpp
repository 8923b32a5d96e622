#include "svga/view/pages.h"

#include <algorithm>

#include "svga/core/graphics_state.h"

namespace svga {
namespace {

// A page index that names a recorded page start. n_pages may exceed the 16 recorded
// starts (a small mode in a large video memory); those pages cannot be addressed.
bool PageInRange(int32_t n) { return n >= 0 && n < gs.n_pages && n < kMaxPages; }

int32_t BytesPerPixel() { return (gs.color_bits + 1) / 8; }

}  // namespace

void SetUpPages() {
  gs.page_size = ((gs.bpr + 3) / 4) * gs.physy * 4;
  gs.n_pages = gs.page_size > 0 ? gs.vram_size / gs.page_size : 0;
  const int32_t recorded = std::clamp(gs.n_pages, 0, kMaxPages);
  for (int32_t i = 0; i < kMaxPages; ++i) {
    gs.page_start[i] = i < recorded ? i * gs.page_size : 0;
  }
}

int32_t SetDrawPage(int32_t n) {
  if (!PageInRange(n)) return kPageOutOfRange;
  gs.page_origin = gs.page_start[n];
  return kPageDone;
}

int32_t GetDrawPageOrigin(int32_t* x, int32_t* y) {
  if (x == nullptr || y == nullptr) return kPageNoMode;
  if (gs.graph_on < 1 || gs.bpr <= 0 || BytesPerPixel() <= 0) return kPageNoMode;
  *y = gs.page_origin / gs.bpr;
  *x = (gs.page_origin - *y * gs.bpr) / BytesPerPixel();
  return kPageDone;
}

int32_t ShowPage(int32_t n) {
  if (!PageInRange(n) || gs.bpr <= 0) return kPageOutOfRange;
  if (gs.routines.setDisplayStart == nullptr) return kPageDisplayFailed;
  const int32_t start = gs.page_start[n];
  if (gs.routines.setDisplayStart(start % gs.bpr, start / gs.bpr) != 0) return kPageDisplayFailed;
  return kPageDone;
}

}  // namespace svga
