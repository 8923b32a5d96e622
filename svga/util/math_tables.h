// The library-wide tables behind the trigonometric, logarithmic, square-root and random
// operations. They read zeros until BuildMathTables has run (InitGraphics runs it once);
// afterwards only the random table changes, as the generator increments its words.
#pragma once

#include <cstdint>

namespace svga::numeric {

/// Entries of the tables indexed by a 12-bit argument.
inline constexpr int32_t kTableSize = 4096;

/// The tables, each entry the value given beside it rounded toward zero.
struct MathTables {
  uint16_t sine[kTableSize];         ///< 65536 sin((i + 0.5) pi / 8192), a quarter turn
  uint16_t arcsine[kTableSize];      ///< 65536 asin((i + 0.5) / 4096) / 2pi
  int32_t tangent_coarse[1024];      ///< 65536 tan(2pi (16i + 8) / 65536)
  int32_t tangent_fine[256];         ///< 65536 tan(2pi (15362 + 4i) / 65536)
  int32_t tangent_finest[256];       ///< 65536 tan(2pi (16128 + i) / 65536)
  uint16_t arctangent_1[1024];       ///< 65536 atan((i + 0.5) / 256) / 2pi
  uint16_t arctangent_2[256];        ///< 65536 atan((i + 0.5) / 16) / 2pi
  uint16_t arctangent_3[256];        ///< 65536 atan(2i + 1) / 2pi
  uint16_t arctangent_4[256];        ///< 65536 atan(32i + 16) / 2pi
  uint16_t log2[kTableSize];         ///< 65536 log2(1 + (i + 0.5) / 4096)
  uint16_t exp2[kTableSize];         ///< 65536 (2^((i + 0.5) / 4096) - 1)
  uint16_t square_root[kTableSize];  ///< 65536 sqrt((i + 0.5) / 4096)
  uint32_t random[256];              ///< read by the generator as bytes, see random.h
};

/// The library's tables.
extern MathTables math_tables;

/// Computes every table once (floating point, start-up only). Entries are truncated toward
/// zero; pi is taken to single precision; the sine and arcsine arguments advance by repeated
/// single-precision addition of their step. The random table is refilled from its seed.
void BuildMathTables();

/// Builds the logarithm, power and square-root tables when they are still empty, for
/// library operations that may run before InitGraphics (the conversion-table build). Their
/// content is fixed, so building them again changes nothing; the random table is left alone.
void EnsureRootTables();

}  // namespace svga::numeric
