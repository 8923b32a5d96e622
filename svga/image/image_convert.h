// Depth conversions of listed images. Convert<from>To<to>(source, destination, palette)
// takes the source with GetImage (it may be loaded from its file) and lists an image of
// the same size under the destination name; the palette is the target palette's name for
// the conversions into depths 8, 4 and 1 and is not used by the others. A null
// destination means the source: converting onto the source's own name replaces it.
//
// Every conversion makes the new image under a UniqueName name (with the target palette's
// name for depths 8 and 4), writes its pixels, frees the source block when the
// destination is the source's name, and renames the new image to the destination.
#pragma once

#include <cstdint>

#include "svga/core/image_record.h"

namespace svga {

/// Conversion: done.
inline constexpr int32_t kConvertDone = 0;
/// Conversion: the source image cannot be had.
inline constexpr int32_t kConvertNoSource = 1;
/// Conversion: the target palette (or its conversion table) cannot be had.
inline constexpr int32_t kConvertNoTargetPalette = 2;
/// Conversion: the source does not have the depth this conversion takes.
inline constexpr int32_t kConvertWrongDepth = 3;
/// Conversion: the new image cannot be created or cannot take the destination name.
inline constexpr int32_t kConvertNoImage = 4;
/// Conversion: the source image's own palette cannot be had (ConvertImage: the source has
/// the depth asked for already).
inline constexpr int32_t kConvertNoSourcePalette = 5;
/// Conversion: no memory for the remap table.
inline constexpr int32_t kConvertNoRemap = 6;
/// ReduceTo1, ReduceTo4: the reduced palette cannot be made.
inline constexpr int32_t kConvertNoReducedPalette = 14;

/// 1 -> 8: each bit becomes the entry of the palette nearest to colour1 (set) or colour0.
int32_t Convert1To8(const char* source, const char* dest, const char* palette);
/// 4 -> 8: remap[nibble], the remap table from the source's palette to the target's.
int32_t Convert4To8(const char* source, const char* dest, const char* palette);
/// 8 -> 8 under another palette: remap[index].
int32_t Convert8To8(const char* source, const char* dest, const char* palette);
/// 8 -> 4 onto entries 0..15 of the target palette.
int32_t Convert8To4(const char* source, const char* dest, const char* palette);
/// 8 -> 1 onto entries 0 and 1 of the target palette, which become colour0 and colour1.
int32_t Convert8To1(const char* source, const char* dest, const char* palette);
/// 8 -> 15 from the source palette's colours.
int32_t Convert8To15(const char* source, const char* dest, const char* unused);
/// 8 -> 16 from the source palette's colours.
int32_t Convert8To16(const char* source, const char* dest, const char* unused);
/// 8 -> 24 from the source palette's colours.
int32_t Convert8To24(const char* source, const char* dest, const char* unused);
/// 15 -> 16: ((p >> 5) << 6) | (p & 0x1F).
int32_t Convert15To16(const char* source, const char* dest, const char* unused);
/// 16 -> 15: ((p >> 6) << 5) | (p & 0x1F).
int32_t Convert16To15(const char* source, const char* dest, const char* unused);
/// 15 -> 24: each 5-bit component shifted up by 3.
int32_t Convert15To24(const char* source, const char* dest, const char* unused);
/// 16 -> 24: the 5-, 6- and 5-bit components shifted up.
int32_t Convert16To24(const char* source, const char* dest, const char* unused);
/// 24 -> 15: the top 5 bits of each component.
int32_t Convert24To15(const char* source, const char* dest, const char* unused);
/// 24 -> 16: the top 5, 6 and 5 bits.
int32_t Convert24To16(const char* source, const char* dest, const char* unused);
/// 24 -> 8 through the target palette's conversion table.
int32_t Convert24To8(const char* source, const char* dest, const char* palette);
/// 16 -> 8 through the target palette's conversion table.
int32_t Convert16To8(const char* source, const char* dest, const char* palette);
/// 15 -> 8 through the target palette's conversion table.
int32_t Convert15To8(const char* source, const char* dest, const char* palette);

/// A new 256-byte table (the caller frees it with std::free) whose first n bytes (n cut to
/// 0..256) are the indices of the n most distinct colours of an 8-bit image, the most
/// frequent first. Null for a null or not 8-bit image, a palette neither listed nor
/// loadable, or no memory.
uint8_t* PickDistinctColours(const ImageRecord* image, int32_t n);

/// 8 -> 1 by the two most distinct colours of the image; the palette made for it is
/// unloaded again (the image carries its colours).
int32_t ReduceTo1(const char* source, const char* dest);
/// 8 -> 4 by the sixteen most distinct colours of the image, under a new listed palette
/// named after the destination.
int32_t ReduceTo4(const char* source, const char* dest);

/// The dispatcher: converts into any of the six depths (chaining through 8 bits where no
/// direct conversion exists) under the named palette for depths 8, 4 and 1. A null
/// destination means the source. 2 for an unknown depth, 1 no source, 5 the source has
/// that depth already (15, 16, 24), else the conversion's result.
int32_t ConvertImage(const char* source, const char* dest, int32_t depth, const char* palette);

/// ConvertImage into the screen's depth (color_bits) under the current palette's name.
int32_t ConvertImageForScreen(const char* source, const char* dest);

}  // namespace svga
