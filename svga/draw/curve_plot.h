// Where the curve tracers put their pixels: putPixelPoly for every pixel inside the view.
//
// Coordinates arrive as 64-bit values (centre plus an offset that may lie beyond the 32-bit
// range); a pixel outside the view is dropped here, as putPixelPoly would drop it, without
// the call. When putPixelPoly is the SVGA256 putPixel and the write window holds the whole
// view (a memory image, a linear framebuffer, a view within one bank) the byte is stored
// directly, which is what that putPixel would do for it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "svga/banking/bank_tracking.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/pixel_address.h"
#include "svga/draw/svga256.h"

namespace svga::curve {

// The view as the tracers test it: an unsigned comparison per axis.
struct ViewTest {
  int64_t x1 = 0, y1 = 0;
  uint64_t width = 0, height = 0;  // view extent minus one
  bool empty = true;

  static ViewTest Current() {
    ViewTest view;
    view.empty = gs.viewx2 < gs.viewx1 || gs.viewy2 < gs.viewy1;
    view.x1 = gs.viewx1;
    view.y1 = gs.viewy1;
    view.width = static_cast<uint64_t>(int64_t{gs.viewx2} - gs.viewx1);
    view.height = static_cast<uint64_t>(int64_t{gs.viewy2} - gs.viewy1);
    return view;
  }
  bool holds(int64_t x, int64_t y) const {
    return static_cast<uint64_t>(x - x1) <= width && static_cast<uint64_t>(y - y1) <= height;
  }
  // The same view for coordinates relative to (cx, cy).
  ViewTest around(int64_t cx, int64_t cy) const {
    ViewTest moved = *this;
    moved.x1 -= cx;
    moved.y1 -= cy;
    return moved;
  }
  // How many pixels from (x, y) on lie outside the view for certain, when x moves by 0 or
  // step_x and y by 0 or step_y at each step (the steps of one octant): an axis outside
  // the view on the side the walk moves away from stays outside.
  int64_t darkRun(int64_t x, int64_t y, int64_t step_x, int64_t step_y) const {
    constexpr int64_t kForEver = INT64_MAX;
    const int64_t x2 = x1 + static_cast<int64_t>(width), y2 = y1 + static_cast<int64_t>(height);
    int64_t run = 0;
    if (x < x1) run = std::max(run, step_x > 0 ? x1 - x : kForEver);
    if (x > x2) run = std::max(run, step_x < 0 ? x - x2 : kForEver);
    if (y < y1) run = std::max(run, step_y > 0 ? y1 - y : kForEver);
    if (y > y2) run = std::max(run, step_y < 0 ? y - y2 : kForEver);
    return run;
  }
  // How many pixels from (x, y), which lies in the view, on lie in it for certain, under the
  // same steps: the nearer of the two edges the walk moves towards.
  int64_t brightRun(int64_t x, int64_t y, int64_t step_x, int64_t step_y) const {
    const int64_t x2 = x1 + static_cast<int64_t>(width), y2 = y1 + static_cast<int64_t>(height);
    const int64_t along_x = step_x > 0 ? x2 - x : step_x < 0 ? x - x1 : INT64_MAX - 1;
    const int64_t along_y = step_y > 0 ? y2 - y : step_y < 0 ? y - y1 : INT64_MAX - 1;
    return std::min(along_x, along_y) + 1;
  }
  // Whether any pixel of the box [x_low, x_high] x [y_low, y_high] lies in the view.
  bool meets(int64_t x_low, int64_t y_low, int64_t x_high, int64_t y_high) const {
    return !empty && x_high >= x1 && x_low <= x1 + static_cast<int64_t>(width) && y_high >= y1 &&
           y_low <= y1 + static_cast<int64_t>(height);
  }
};

// Plots through the routine table; coordinates relative to a centre.
class TablePlot {
 public:
  TablePlot(int32_t colour, const ViewTest& view, int64_t cx, int64_t cy)
      : routine_(gs.routines.putPixelPoly),
        colour_(colour),
        cx_(cx),
        cy_(cy),
        view_(view.around(cx, cy)) {}
  static constexpr bool kStoresDirectly = false;
  bool usable() const { return routine_ != nullptr && !view_.empty; }
  bool visible(int64_t x, int64_t y) const { return view_.holds(x, y); }
  int64_t darkRun(int64_t x, int64_t y, int64_t step_x, int64_t step_y) const {
    return view_.darkRun(x, y, step_x, step_y);
  }
  int64_t brightRun(int64_t x, int64_t y, int64_t step_x, int64_t step_y) const {
    return view_.brightRun(x, y, step_x, step_y);
  }
  void operator()(int64_t x, int64_t y) const {
    if (!view_.holds(x, y)) return;
    plotInside(x, y);
  }
  // A pixel known to lie in the view.
  void plotInside(int64_t x, int64_t y) const {
    routine_(static_cast<int32_t>(cx_ + x), static_cast<int32_t>(cy_ + y), colour_);
  }

 private:
  PixelRoutine routine_;
  int32_t colour_;
  int64_t cx_, cy_;
  ViewTest view_;
};

// Whether a plot tests each pixel against the view: not when every pixel the tracer can
// plot is known to lie in it.
enum class Clip { each_pixel, none };

// Stores into the write window, which holds every pixel of the view; coordinates relative
// to a centre. The address of the centre through the window is kept as an integer: it may
// lie far outside the window, and only addresses of pixels in the view are formed.
template <Clip clip>
class DirectPlot {
 public:
  DirectPlot(int32_t colour, const ViewTest& view, int64_t cx, int64_t cy)
      : origin_(reinterpret_cast<intptr_t>(gs.w_window) +
                static_cast<intptr_t>(int64_t{gs.page_origin} - gs.w_win_start + cy * gs.bpr + cx)),
        bpr_(gs.bpr),
        colour_(static_cast<uint8_t>(colour)),
        view_(view.around(cx, cy)) {}
  static constexpr bool kStoresDirectly = true;
  bool usable() const { return true; }
  bool visible(int64_t x, int64_t y) const { return clip == Clip::none || view_.holds(x, y); }
  int64_t darkRun(int64_t x, int64_t y, int64_t step_x, int64_t step_y) const {
    return view_.darkRun(x, y, step_x, step_y);
  }
  int64_t brightRun(int64_t x, int64_t y, int64_t step_x, int64_t step_y) const {
    return view_.brightRun(x, y, step_x, step_y);
  }
  void operator()(int64_t x, int64_t y) const {
    if (clip == Clip::each_pixel && !view_.holds(x, y)) return;
    plotInside(x, y);
  }
  // A pixel known to lie in the view.
  void plotInside(int64_t x, int64_t y) const {
    *reinterpret_cast<uint8_t*>(addressOf(x, y)) = colour_;
  }
  // Where a pixel is stored (an integer: only the addresses of pixels in the view are ever
  // used), and what moves it a row down.
  intptr_t addressOf(int64_t x, int64_t y) const {
    return origin_ + static_cast<intptr_t>(y * bpr_ + x);
  }
  intptr_t pitch() const { return static_cast<intptr_t>(bpr_); }
  uint8_t colour() const { return colour_; }

 private:
  intptr_t origin_;
  int64_t bpr_;
  uint8_t colour_;
  ViewTest view_;
};

// True when the SVGA256 putPixel is installed and the write window holds the whole view:
// a store is then what that putPixel would do.
inline bool StoresDirectly(const ViewTest& view) {
  if (view.empty || gs.routines.putPixelPoly != svga256::putPixel || gs.w_window == nullptr) {
    return false;
  }
  return WriteWindowHolds(PixelOffset(gs.viewx1, gs.viewy1)) &&
         WriteWindowHolds(PixelOffset(gs.viewx2, gs.viewy2)) &&
         WriteWindowHolds(PixelOffset(gs.viewx2, gs.viewy1)) &&
         WriteWindowHolds(PixelOffset(gs.viewx1, gs.viewy2));
}

// Calls trace(plot) with the plot that applies now, for coordinates relative to (cx, cy);
// every pixel the tracer plots lies within reach_x, reach_y of the centre.
template <typename Trace>
void WithPlot(int32_t colour, int64_t cx, int64_t cy, int64_t reach_x, int64_t reach_y,
              Trace&& trace) {
  const ViewTest view = ViewTest::Current();
  if (StoresDirectly(view)) {
    const ViewTest around = view.around(cx, cy);
    if (around.holds(-reach_x, -reach_y) && around.holds(reach_x, reach_y)) {
      trace(DirectPlot<Clip::none>(colour, view, cx, cy));
    } else {
      trace(DirectPlot<Clip::each_pixel>(colour, view, cx, cy));
    }
    return;
  }
  TablePlot plot(colour, view, cx, cy);
  if (plot.usable()) trace(plot);
}

// The same for a tracer that tests the view once per run of pixels rather than per pixel:
// one plot for every position of the curve keeps its code small.
template <typename Trace>
void WithRunPlot(int32_t colour, int64_t cx, int64_t cy, Trace&& trace) {
  const ViewTest view = ViewTest::Current();
  if (StoresDirectly(view)) {
    trace(DirectPlot<Clip::each_pixel>(colour, view, cx, cy));
    return;
  }
  TablePlot plot(colour, view, cx, cy);
  if (plot.usable()) trace(plot);
}

}  // namespace svga::curve
