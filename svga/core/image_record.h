// The ImageRecord block: a 20-byte header and the pixels, rows from top to bottom.
//
//   offset 0  signed 16-bit  width - 1
//   offset 2  signed 16-bit  height - 1
//   offset 4  signed 16-bit  bits per pixel: 1, 4, 8, 15, 16 or 24
//   offset 6  9 bytes        depths 4 and 8: the palette's name, NUL-terminated
//   offset 6, 10  4 bytes    depth 1: PackedRGB of the 0 bits and of the 1 bits
//   offset 20                the pixels
//
// The block is a plain heap block (malloc) read and written byte by byte, little-endian,
// so the layout is the file layout whatever the host.
#pragma once

#include <cstdint>

#include "svga/core/named_list.h"

namespace svga {

struct ImageRecord;

// The image list: names significant to 8 characters; it starts with room for 16 entries
// and grows by half when full.
/// Characters of an image name that count.
inline constexpr int kImageNameChars = 8;
/// The list of named images (GraphicsState::image_list).
using ImageList = NamedList<ImageRecord, kImageNameChars>;
/// One entry of the image list.
using ImageListEntry = NamedEntry<ImageRecord, kImageNameChars>;
/// The image list's first capacity and growth.
inline constexpr NamedListRules kImageListRules = {16, ListGrowth::plus_half};

/// The byte layout of an ImageRecord and its little-endian accessors.
namespace image_record {

inline constexpr int32_t kHeaderBytes = 20;       ///< bytes before the pixels
inline constexpr int32_t kPaletteNameOffset = 6;  ///< depths 4 and 8: the palette's name
inline constexpr int32_t kPaletteNameBytes = 9;   ///< room for the name and its terminator
inline constexpr int32_t kColour0Offset = 6;      ///< depth 1: PackedRGB of the 0 bits
inline constexpr int32_t kColour1Offset = 10;     ///< depth 1: PackedRGB of the 1 bits
/// Every block that holds an image has this much room past its record: the 24-bit reader
/// reads four bytes at every pixel, the last one included.
inline constexpr int32_t kSlackBytes = 4;

/// The record as bytes, header first.
inline const uint8_t* Bytes(const ImageRecord* image) {
  return reinterpret_cast<const uint8_t*>(image);
}
/// The record as bytes, header first.
inline uint8_t* Bytes(ImageRecord* image) { return reinterpret_cast<uint8_t*>(image); }

/// The signed little-endian 16-bit field at `offset`.
inline int32_t SignedWord(const ImageRecord* image, int32_t offset) {
  const uint8_t* bytes = Bytes(image);
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)));
}
/// The unsigned little-endian 16-bit field at `offset`.
inline uint32_t UnsignedWord(const ImageRecord* image, int32_t offset) {
  const uint8_t* bytes = Bytes(image);
  return static_cast<uint32_t>(bytes[offset] | (bytes[offset + 1] << 8));
}
/// Stores the low 16 bits of `value` little-endian at `offset`.
inline void PutWord(ImageRecord* image, int32_t offset, int32_t value) {
  uint8_t* bytes = Bytes(image);
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

/// The width field as stored: width - 1, signed.
inline int32_t WidthMinusOne(const ImageRecord* image) { return SignedWord(image, 0); }
/// The height field as stored: height - 1, signed.
inline int32_t HeightMinusOne(const ImageRecord* image) { return SignedWord(image, 2); }
/// Bits per pixel: 1, 4, 8, 15, 16 or 24 in a sound record.
inline int32_t Depth(const ImageRecord* image) { return SignedWord(image, 4); }

// The transfer routines take width and height as the unsigned 16-bit fields plus one,
// 1..65536.
/// Pixels per row, 1..65536.
inline int32_t Width(const ImageRecord* image) {
  return static_cast<int32_t>(UnsignedWord(image, 0)) + 1;
}
/// Rows, 1..65536.
inline int32_t Height(const ImageRecord* image) {
  return static_cast<int32_t>(UnsignedWord(image, 2)) + 1;
}

/// The first pixel: the top row's, left end.
inline uint8_t* Pixels(ImageRecord* image) { return Bytes(image) + kHeaderBytes; }
/// The first pixel: the top row's, left end.
inline const uint8_t* Pixels(const ImageRecord* image) { return Bytes(image) + kHeaderBytes; }

/// The 9 palette-name bytes (not necessarily terminated in a block from outside).
inline const char* PaletteNameField(const ImageRecord* image) {
  return reinterpret_cast<const char*>(Bytes(image) + kPaletteNameOffset);
}
/// The 9 palette-name bytes, for writing.
inline char* PaletteNameField(ImageRecord* image) {
  return reinterpret_cast<char*>(Bytes(image) + kPaletteNameOffset);
}

/// The little-endian 32-bit value at `at`.
inline uint32_t ReadDword(const uint8_t* at) {
  return uint32_t{at[0]} | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16) |
         (uint32_t{at[3]} << 24);
}
/// Stores `value` little-endian at `at`.
inline void PutDword(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
  at[2] = static_cast<uint8_t>(value >> 16);
  at[3] = static_cast<uint8_t>(value >> 24);
}

}  // namespace image_record
}  // namespace svga
