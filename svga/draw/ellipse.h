// Outlines of rotated ellipses and arcs of them, one pixel wide, and the two tracers that
// draw them: DrawConic, a midpoint walk over the octants of a centred conic
// p·x² + q·x·y + r·y² + f = 0 with integer terms, and DrawThinEllipse, a parametric tracer
// with an adaptive angle step for ellipses too thin for the walk. Every pixel in the view
// goes to putPixelPoly (stored as that routine would store it where it is the SVGA256
// putPixel and the write window holds the whole view); pixels outside it are dropped.
//
// An ellipse has semi-axes a and b, a rotation θ and a centre: the point at parameter φ is
// centre + a·cos φ·(cos θ, sin θ) + b·sin φ·(−sin θ, cos θ). Angles are Angle units
// (65536 per turn), arcs run from parameter `start` to `end`.
//
// Sizes: semi-axes up to kMaxSemiAxis in magnitude are drawn; a larger one draws nothing.
// The walk uses 64-bit terms (128-bit where even those could overflow), so no size or
// angle wraps into garbage; its coefficients are scaled to 128 wherever the walk's terms
// then fit 32 bits, and finer beyond, where 128 would stray by pixels.
#pragma once

#include <cstdint>

#include "svga/core/geometry.h"
#include "svga/util/fixed_point.h"

namespace svga {

/// The largest semi-axis magnitude drawn.
inline constexpr int32_t kMaxSemiAxis = 65535;

/// The whole ellipse: the thin tracer for ellipses whose minor axis is below 3/64 of the
/// major one or below 5 pixels, the walk otherwise; a zero axis gives the centre pixel and
/// the line of the other axis.
void DrawEllipse(int32_t a, int32_t b, numeric::Angle theta, int32_t cx, int32_t cy,
                 int32_t colour);
/// The arc from parameter `start` to `end`; equal ends draw nothing.
void DrawEllipseArc(int32_t a, int32_t b, numeric::Angle theta, numeric::Angle start,
                    numeric::Angle end, int32_t cx, int32_t cy, int32_t colour);

/// The whole ellipse through DrawConic, as a closed curve from the top of the y axis.
void ConicEllipse(int32_t a, int32_t b, numeric::Angle theta, int32_t cx, int32_t cy,
                  int32_t colour);
/// The arc through DrawConic; a negative a mirrors the parameter range about the quarter
/// turn, a negative b about 0. The end point is not plotted.
void ConicArc(int32_t a, int32_t b, numeric::Angle theta, numeric::Angle start, numeric::Angle end,
              int32_t cx, int32_t cy, int32_t colour);
/// The integer point (relative to the centre) nearest the conic p, q, r, f among the few
/// around the ellipse's point at parameter phi.
Point ConicPointAt(int32_t p, int32_t q, int32_t r, int32_t f, int32_t a, int32_t b,
                   numeric::Angle theta, numeric::Angle phi);

inline constexpr int32_t kConicClosed = 1;  ///< flags bit 0: trace all the way round
/// Walks the conic from (xs, ys) towards (xe, ye), both relative to (cx, cy), without
/// plotting the end point; a closed curve stops just before its start again. The walk
/// also stops where it leaves the curve's bounding box by more than two pixels (only a
/// start off the curve or a conic that is no ellipse gets there). Returns 1.
int32_t DrawConic(int32_t xs, int32_t ys, int32_t xe, int32_t ye, int32_t p, int32_t q, int32_t r,
                  int32_t f, int32_t cx, int32_t cy, int32_t flags, int32_t colour);

/// An arc range of the thin tracer; a null range is the whole ellipse.
struct AngleRange {
  numeric::Angle start = 0;  ///< parameter the arc starts at
  numeric::Angle end = 0;    ///< parameter the arc ends at
};
/// Traces centre + cos t·U + sin t·k·U⊥ (U⊥ = U turned a quarter, k a 16.16 ratio) with
/// an angle step that adapts so that each plotted pixel neighbours the one before.
void DrawThinEllipse(int32_t ux, int32_t uy, int32_t cx, int32_t cy, const AngleRange* range,
                     numeric::Fixed k, int32_t colour);

// The octant 1..8 of a gradient direction, and the quick distance max + min / 2.
/// The octant 1..8 of the gradient direction (gx, gy).
int32_t GetOctant(int32_t gx, int32_t gy);
/// max + min / 2 of the coordinate distances, saturated at INT32_MAX.
int32_t OctDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace svga
