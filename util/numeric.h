// The numeric utilities: 16.16 fixed point, angle trigonometry, logarithms and roots,
// vector projections, the random generator, text forms and the block copy.
#pragma once

#include "util/copy_block.h"
#include "util/fixed_point.h"
#include "util/fixed_text.h"
#include "util/logarithm.h"
#include "util/math_tables.h"
#include "util/random.h"
#include "util/square_root.h"
#include "util/trigonometry.h"
#include "util/vector_ops.h"
