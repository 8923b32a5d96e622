// The conversions that need no palette matching: from 8 bits through the source palette's
// colours, among 15, 16 and 24 bits, and into 8 bits through a conversion table.
#include <cstdint>
#include <cstring>

#include "svga/colour/conversion_list.h"
#include "svga/colour/palette_list.h"
#include "svga/image/conversion_steps.h"
#include "svga/image/image_convert.h"

namespace svga {
namespace {

namespace ir = image_record;
using conversion::PixelCount;

// Low byte first, assembled by shifts, so neither alignment nor the host's byte order matters.
inline uint32_t Word(const uint8_t* at) { return uint32_t{at[0]} | (uint32_t{at[1]} << 8); }
inline void PutWordAt(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// Pixel formats as plain values: a 15- or 16-bit word, or red | green << 8 | blue << 16.
inline uint32_t Rgb15(uint32_t r, uint32_t g, uint32_t b) {
  // Red lands in bits 10-14, green in 5-9 and blue in 0-4: 255, 128, 0 gives 31 << 10 | 16 << 5 =
  // 0x7E00.
  return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
}
inline uint32_t Rgb16(uint32_t r, uint32_t g, uint32_t b) {
  // Green keeps six bits here, so 255, 128, 0 gives 31 << 11 | 32 << 5 = 0xFC00.
  return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
}

// Red and green move up one bit together and the new lowest green bit is 0: 0x7FFF becomes 0xFFDF.
// A set bit 15 in the source would land in bit 16, which the final mask removes.
inline uint32_t Word15To16(uint32_t p) { return (((p >> 5) << 6) | (p & 0x1F)) & 0xFFFF; }
// Drops the lowest green bit, so 0xFFDF returns to 0x7FFF and a 15-bit pixel with bit 15 clear
// survives the trip through 16 bits unchanged.
inline uint32_t Word16To15(uint32_t p) { return ((p >> 6) << 5) | (p & 0x1F); }
// Each channel moves to the top of its byte and the low three bits stay 0, so 0x7FFF becomes
// 0xF8F8F8.
inline uint32_t Word15ToRgb(uint32_t p) {
  return ((p & 0x7C00) >> 7) | (((p & 0x3E0) >> 2) << 8) | (((p & 0x1F) << 3) << 16);
}
// The six green bits leave two low bits 0 instead of three: 0xFFFF becomes 0xF8FCF8.
inline uint32_t Word16ToRgb(uint32_t p) {
  return ((p & 0xF800) >> 8) | (((p & 0x7E0) >> 3) << 8) | (((p & 0x1F) << 3) << 16);
}
// The masks cut each channel to its top five bits before the shift, so discarded bits cannot spill
// into the field below: red 0xFF gives 0xF8 << 7 = 0x7C00.
inline uint32_t RgbTo15(uint32_t rgb) {
  const uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  return (r & 0xF8) << 7 | (g & 0xF8) << 2 | (b >> 3);
}
inline uint32_t RgbTo16(uint32_t rgb) {
  const uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  return (r & 0xF8) << 8 | (g & 0xFC) << 3 | (b >> 3);
}
// Conversion-table cells: blue << 10 | green << 5 | red, 5 bits each.
inline uint32_t CellOfRgb(uint32_t rgb) {
  // The masks also drop bits 24-31, which is why CellsOfRgbPixels may pass words that still hold a
  // byte of the next pixel. Pure blue, 0xFF0000, gives cell 0x7C00.
  return ((rgb >> 3) & 0x1F) | ((rgb >> 6) & 0x3E0) | ((rgb >> 9) & 0x7C00);
}
// Red and blue trade ends and green loses its lowest bit, so 0xF800 gives cell 31. The red shift
// has no mask, so p must not exceed 0xFFFF.
inline uint32_t CellOf16(uint32_t p) {
  return (p & 0x1F) << 10 | ((p >> 6) & 0x1F) << 5 | (p >> 11);
}
// Green already sits in bits 5-9 and stays put; masking red discards bit 15, which keeps the cell
// below 32768.
inline uint32_t CellOf15(uint32_t p) { return (p & 0x1F) << 10 | (p & 0x3E0) | ((p >> 10) & 0x1F); }

// Reading a 24-bit pixel as four bytes is safe to the last pixel: the block carries the
// trailing byte and four bytes of slack.
inline uint32_t RgbAt(const uint8_t* at) {
  uint32_t value;
  // memcpy permits the unaligned addresses that three-byte pixels produce.
  std::memcpy(&value, at, sizeof value);
  return value & 0xFFFFFF;  // little-endian host
}
// Stores exactly three bytes, so unlike RgbAt it does not reach past the pixel.
inline void PutRgbAt(uint8_t* at, uint32_t rgb) {
  at[0] = static_cast<uint8_t>(rgb);
  at[1] = static_cast<uint8_t>(rgb >> 8);
  at[2] = static_cast<uint8_t>(rgb >> 16);
}

// Both 15 and 16 bits are Format::word, since they are stored alike; the rule or cell function
// passed along has to know the layout.
enum class Format { index8, word, rgb24 };

constexpr int32_t BytesOf(Format format) {
  return format == Format::index8 ? 1 : format == Format::word ? 2 : 3;
}

template <Format From>
inline uint32_t ReadPixel(const uint8_t* at) {
  // The format is settled at compile time, so the pixel loop carries no branch on it.
  if constexpr (From == Format::index8) return at[0];
  if constexpr (From == Format::word) return Word(at);
  if constexpr (From == Format::rgb24) return RgbAt(at);
}

template <Format To>
inline void WritePixel(uint8_t* at, uint32_t value) {
  if constexpr (To == Format::index8) at[0] = static_cast<uint8_t>(value);
  if constexpr (To == Format::word) PutWordAt(at, value);
  if constexpr (To == Format::rgb24) PutRgbAt(at, value);
}

// Every pixel of the source through `rule` into the new image of the same size.
template <Format From, Format To, class Rule>
void MapPixels(const ImageRecord* source, ImageRecord* made, Rule rule) {
  const uint8_t* in = ir::Pixels(source);
  uint8_t* out = ir::Pixels(made);
  // One running count covers the image because no row ends in padding; the new image was created
  // with the source's width and height, so the count fits both.
  const int64_t count = PixelCount(source);
  for (int64_t i = 0; i < count; ++i) {
    WritePixel<To>(out, rule(ReadPixel<From>(in)));
    in += BytesOf(From);
    out += BytesOf(To);
  }
}

// A conversion with no palette: from a source of `from` bits to `to` bits.
template <Format From, Format To, class Rule>
int32_t ConvertPlain(const char* source, const char* dest, int32_t from, int32_t to, Rule rule) {
  ImageRecord* image = nullptr;
  if (const int32_t result = conversion::TakeSource(source, from, image)) return result;
  // Produce calls the lambda before it finishes, so the source pixels are still there even when
  // the result replaces the source. Capturing by reference is enough because the call is over
  // before this function returns.
  return conversion::Produce(
      source, dest, image, to, nullptr,
      [&](const ImageRecord* in, ImageRecord* out) { MapPixels<From, To>(in, out, rule); });
}

// 8 bits to 15, 16 or 24 bits: the source palette's 256 colours in the target format.
template <Format To>
int32_t ConvertFrom8(const char* source, const char* dest, int32_t to,
                     uint32_t (*format)(const PaletteEntry&)) {
  ImageRecord* image = nullptr;
  if (const int32_t result = conversion::TakeSource(source, 8, image)) return result;
  // The colours come from the palette the image itself names, which is why the Convert8To
  // functions here ignore their third argument.
  const Palette* palette = conversion::ImagePalette(image);
  if (palette == nullptr) return kConvertNoSourcePalette;
  // With all 256 entries formatted up front, any index byte is a valid subscript and each pixel
  // costs one look-up.
  uint32_t colours[256];
  for (int32_t i = 0; i < 256; ++i) colours[i] = format(palette->entry[i]);
  return conversion::Produce(
      source, dest, image, to, nullptr, [&](const ImageRecord* in, ImageRecord* out) {
        MapPixels<Format::index8, To>(in, out, [&](uint32_t index) { return colours[index]; });
      });
}

// 24 bits into table cells, four pixels (twelve bytes, three words) per step: the table
// look-ups are independent, so they overlap.
void CellsOfRgbPixels(const ImageRecord* source, ImageRecord* made, const ConversionTable& table) {
  const uint8_t* in = ir::Pixels(source);
  uint8_t* out = ir::Pixels(made);
  const int64_t count = PixelCount(source);
  int64_t i = 0;
  // A step runs while four whole pixels remain, so the three loads stay within the pixels: ten
  // pixels take two steps and leave two for the loop below.
  for (; i + 4 <= count; i += 4, in += 12) {
    // From the low byte up, w0 holds R0 G0 B0 R1, w1 holds G1 B1 R2 G2 and w2 holds B2 R3 G3 B3;
    // this relies on a little-endian host.
    uint32_t w0, w1, w2;
    std::memcpy(&w0, in, 4);
    std::memcpy(&w1, in + 4, 4);
    std::memcpy(&w2, in + 8, 4);
    out[i] = table.index[CellOfRgb(w0)];
    // Red 1 comes down from the top of w0, while green 1 and blue 1 move up a byte from w1; red 2
    // lands in bits 24-31 and is masked away.
    out[i + 1] = table.index[CellOfRgb(w0 >> 24 | w1 << 8)];
    out[i + 2] = table.index[CellOfRgb(w1 >> 16 | w2 << 16)];
    out[i + 3] = table.index[CellOfRgb(w2 >> 8)];
  }
  // Handles the last zero to three pixels; i and in carry on from where the steps stopped.
  for (; i < count; ++i, in += 3) out[i] = table.index[CellOfRgb(RgbAt(in))];
}

// Into 8 bits through the conversion table of the target palette.
template <Format From>
int32_t ConvertThroughTable(const char* source, const char* dest, const char* palette, int32_t from,
                            uint32_t (*cell)(uint32_t)) {
  ImageRecord* image = nullptr;
  if (const int32_t result = conversion::TakeSource(source, from, image)) return result;
  // Fetched before Produce, so no new image has been made when there is no table.
  const ConversionTable* table = GetConversionTable(palette, 0);
  if (table == nullptr) return kConvertNoTargetPalette;
  return conversion::Produce(
      source, dest, image, 8, palette, [&](const ImageRecord* in, ImageRecord* out) {
        MapPixels<From, Format::index8>(in, out, [&](uint32_t p) { return table->index[cell(p)]; });
      });
}

}  // namespace

// The unnamed palette parameter gives this function the signature that the dispatcher's table of
// conversions requires.
int32_t Convert8To15(const char* source, const char* dest, const char*) {
  return ConvertFrom8<Format::word>(
      source, dest, 15, [](const PaletteEntry& e) { return Rgb15(e.red, e.green, e.blue); });
}

int32_t Convert8To16(const char* source, const char* dest, const char*) {
  return ConvertFrom8<Format::word>(
      source, dest, 16, [](const PaletteEntry& e) { return Rgb16(e.red, e.green, e.blue); });
}

int32_t Convert8To24(const char* source, const char* dest, const char*) {
  return ConvertFrom8<Format::rgb24>(source, dest, 24,
                                     [](const PaletteEntry& e) { return PackRgb(e); });
}

int32_t Convert15To16(const char* source, const char* dest, const char*) {
  return ConvertPlain<Format::word, Format::word>(source, dest, 15, 16, Word15To16);
}

int32_t Convert16To15(const char* source, const char* dest, const char*) {
  return ConvertPlain<Format::word, Format::word>(source, dest, 16, 15, Word16To15);
}

int32_t Convert15To24(const char* source, const char* dest, const char*) {
  return ConvertPlain<Format::word, Format::rgb24>(source, dest, 15, 24, Word15ToRgb);
}

int32_t Convert16To24(const char* source, const char* dest, const char*) {
  return ConvertPlain<Format::word, Format::rgb24>(source, dest, 16, 24, Word16ToRgb);
}

int32_t Convert24To15(const char* source, const char* dest, const char*) {
  return ConvertPlain<Format::rgb24, Format::word>(source, dest, 24, 15, RgbTo15);
}

int32_t Convert24To16(const char* source, const char* dest, const char*) {
  return ConvertPlain<Format::rgb24, Format::word>(source, dest, 24, 16, RgbTo16);
}

// Makes the same checks as ConvertThroughTable, but fills the pixels with CellsOfRgbPixels instead
// of one at a time through MapPixels.
int32_t Convert24To8(const char* source, const char* dest, const char* palette) {
  ImageRecord* image = nullptr;
  if (const int32_t result = conversion::TakeSource(source, 24, image)) return result;
  const ConversionTable* table = GetConversionTable(palette, 0);
  if (table == nullptr) return kConvertNoTargetPalette;
  return conversion::Produce(
      source, dest, image, 8, palette,
      [&](const ImageRecord* in, ImageRecord* out) { CellsOfRgbPixels(in, out, *table); });
}

// Depth and cell function must agree, because a word does not tell its layout: 0x7C00 is pure red
// in 15 bits and CellOf15 gives 31, while CellOf16 would give 0x20F.
int32_t Convert16To8(const char* source, const char* dest, const char* palette) {
  return ConvertThroughTable<Format::word>(source, dest, palette, 16, CellOf16);
}

int32_t Convert15To8(const char* source, const char* dest, const char* palette) {
  return ConvertThroughTable<Format::word>(source, dest, palette, 15, CellOf15);
}

}  // namespace svga
