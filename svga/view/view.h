// The view: the inclusive clip rectangle every drawing routine honours, and its stack.
//
// Interrupt-time code (the mouse cursor, the retrace tick) draws through the same view, so
// each update of the four view fields happens with interrupts disabled: an interrupt never
// sees a half-written view. PushView enables interrupts when it returns; the other
// operations put the interrupt flag back as they found it.
#pragma once

#include <cstdint>

#include "svga/core/geometry.h"

namespace svga {

// Results of ClipRectToView and ClipBoxToView.
inline constexpr int32_t kClipVisible = 0;  ///< the clipped rectangle has pixels in the view
inline constexpr int32_t kClipNothing = 1;  ///< wholly outside the view, or empty

/// Negative x1/y1 become 0; x2/y2 at or beyond logx/logy, compared unsigned (so negative
/// values count as too large), become logx - 1 / logy - 1.
void SetView(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
/// SetView from a 16-bit rectangle; a null rectangle does nothing.
void SetViewRect(const Rect16* rect);
/// Saves the view; a full stack (64 views) silently leaves the view unsaved.
void PushView();
/// Restores the most recently saved view; an empty stack does nothing.
void PopView();
/// Saves the view, then sets the given one without clamping.
void PushSetView(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
/// Intersects the given rectangle with the view, saves the view, sets the intersection.
void PushIntersectView(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

/// Clips to the view. kClipNothing when the rectangle is null, lies wholly outside the view
/// or is empty after clipping. The clipped corners go to `clipped` (when not null) unless the
/// rectangle is null or wholly outside.
int32_t ClipRectToView(const Rect16* rect, Box* clipped);
/// The same for four integers; only the wholly-outside test gives kClipNothing.
int32_t ClipBoxToView(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Box* clipped);

// fillRect over the view / over the given rectangle. Coordinates beyond the 16-bit range of
// the rectangle saturate. Nothing happens while no fillRect routine is installed.
/// Fills the view in `colour`.
void ClearView(int32_t colour);
/// Fills the rectangle of inclusive corners, clipped to the view.
void FillBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);

/// The current view as a box.
Box CurrentView();

}  // namespace svga
