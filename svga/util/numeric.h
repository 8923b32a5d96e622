// The numeric utilities: 16.16 fixed point, angle trigonometry, logarithms and roots,
// vector projections, the random generator, text forms and the block copy.
#pragma once

#include "svga/util/copy_block.h"
#include "svga/util/fixed_point.h"
#include "svga/util/fixed_text.h"
#include "svga/util/logarithm.h"
#include "svga/util/math_tables.h"
#include "svga/util/random.h"
#include "svga/util/square_root.h"
#include "svga/util/trigonometry.h"
#include "svga/util/vector_ops.h"

/// The numeric utilities: 16.16 fixed point, angles, logarithms, roots, vectors, the
/// random generator and number text.
namespace svga::numeric {}
