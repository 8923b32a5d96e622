// Fixed-point values as text, for diagnostics.
#pragma once

#include <cstdint>

#include "svga/util/fixed_point.h"

namespace svga::numeric {

inline constexpr int32_t kDecimalTextSize = 12;  ///< "-32767.9998" and the NUL
inline constexpr int32_t kHexTextSize = 11;      ///< "-8000.0000" and the NUL

/// Decimal text with at most four fraction digits and no trailing zeros: 0x18000 gives
/// "1.5", 12 * 65536 gives "12", -32768 gives "-0.5"; a value below 0.0001 shows no point
/// ("0", "-0"). Returns 0, or -1 for a null buffer.
int32_t FixToDecimal(Fixed x, char* buffer);
/// Four upper-case hexadecimal digits, ".", four more: 0x18000 gives "0001.8000". Returns 0,
/// or -1 for a null buffer.
int32_t FixToHex(Fixed x, char* buffer);

}  // namespace svga::numeric
