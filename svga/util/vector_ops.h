// Projections of one 2-D vector on another, in Fixed. The arguments are u = (ux, uy) and
// v = (vx, vy), passed interleaved. Each argument is first shifted right (5 bits, 6 for
// ScalarProjection) so that the FixMul products and their sums stay in range.
#pragma once

#include "svga/util/fixed_point.h"

namespace svga::numeric {

/// (u . v) / (u . u): the multiple of u that is the projection of v on it.
Fixed ProjectionFactor(Fixed ux, Fixed vx, Fixed uy, Fixed vy);
/// (u . v) / |u|: the length of v along u.
Fixed ScalarProjection(Fixed ux, Fixed vx, Fixed uy, Fixed vy);
/// (u . v) / (|u| |v|): the cosine of the angle between u and v.
Fixed VectorCos(Fixed ux, Fixed vx, Fixed uy, Fixed vy);

}  // namespace svga::numeric
