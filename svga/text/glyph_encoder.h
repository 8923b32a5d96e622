// Turning a bitmap into glyph codes: the encoder the font converter and applications use.
#pragma once

#include <cstdint>

namespace svga {

/// Key values from this one up mean "every pixel other than key & 0xFF is ink".
inline constexpr int32_t kEncodeInkIsNotKey = 256;

/// Writes the codes of a single-layer glyph drawn from an 8-bit bitmap (row r at
/// pixels + r * stride) into [out, end): with key < 256 the pixels equal to key are ink,
/// with key >= 256 every pixel other than key & 0xFF. Rows without ink make no codes; no
/// end code is written. Returns the end of the codes written, or null when they do not fit
/// (what was written before is then incomplete).
uint8_t* EncodeGlyph(uint8_t* out, uint8_t* end, const uint8_t* pixels, int32_t width,
                     int32_t height, int32_t stride, int32_t key);

}  // namespace svga
