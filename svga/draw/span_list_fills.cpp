// Span-list fills: the runs of a SpanList inside the view, with one colour, into the
// screen cache, or from a tiled pattern. The window steps a whole window at a time.
//
// Position rule: after every run, passed over or cut or not, x is the pixel after the
// run's own end, so a list that moves left (negative dx) places its runs the same way
// whatever the view cut off. A list may move up (negative dy); the pattern row always
// belongs to the scanline drawn. The list ends at the first run below the view.
#include <algorithm>
#include <cstdint>

#include "svga/core/graphics_state.h"
#include "svga/draw/fill_writer.h"
#include "svga/draw/fills.h"

namespace svga::svga256 {
namespace {

using fill_writer::WindowStep;

// Calls span(x1, y, x2) for every run cut to the view. False when nothing was walked (a
// null list, or a list that starts below the view).
template <class Span>
bool WalkSpanList(const SpanList* list, Span span) {
  if (list == nullptr || list->y0 > gs.viewy2) return false;
  if (list->runs == nullptr) return true;
  int64_t x = list->x0;
  int64_t y = list->y0;
  for (int32_t i = 0; i < list->count; ++i) {
    const SpanRun& run = list->runs[i];
    if (run.dy != 0) {
      y += run.dy;
      x = list->x0;
      if (y > gs.viewy2) break;
    }
    x += run.dx;
    if (run.length <= 0) continue;
    const int64_t x1 = x;
    const int64_t x2 = x + run.length - 1;
    x = x2 + 1;
    if (y < gs.viewy1 || x1 > gs.viewx2 || x2 < gs.viewx1) continue;
    span(static_cast<int32_t>(std::max<int64_t>(x1, gs.viewx1)), static_cast<int32_t>(y),
         static_cast<int32_t>(std::min<int64_t>(x2, gs.viewx2)));
  }
  return true;
}

template <class Bytes>
void FillSpansWith(const SpanList* list, const Bytes& bytes) {
  WalkSpanList(list, [&](int32_t x1, int32_t y, int32_t x2) {
    fill_writer::WriteSpan(x1, y, x2, WindowStep::window, bytes);
  });
}

}  // namespace

void fillSpans(const SpanList* list, int32_t colour) {
  FillSpansWith(list, fill_writer::SolidBytes{static_cast<uint8_t>(colour)});
}

void fillSpansCached(const SpanList* list, int32_t colour) {
  const uint8_t value = static_cast<uint8_t>(colour);
  const bool walked = WalkSpanList(
      list, [&](int32_t x1, int32_t y, int32_t x2) { fill_writer::CacheSpan(x1, y, x2, value); });
  if (walked) gs.routines.flushCache();
}

void fillSpansPattern(const SpanList* list, const PatternFill* pattern) {
  if (pattern == nullptr || pattern->image == nullptr) return;
  FillSpansWith(list, fill_writer::PatternBytes(*pattern));
}

}  // namespace svga::svga256
