// Reducing 8-bit images to 1 and 4 bits: the most distinct colours of the image become a
// small palette, and the image is converted onto it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "svga/colour/palette_list.h"
#include "svga/files/name_helpers.h"
#include "svga/image/conversion_steps.h"
#include "svga/image/image_convert.h"
#include "svga/util/math_tables.h"
#include "svga/util/square_root.h"

namespace svga {
namespace {

namespace ir = image_record;

// ReduceTo4 appends at most this many digits to the destination's name.
constexpr int32_t kPaletteNameRetries = 10;

// A palette of `count` picked colours (flags 0) followed by unset black entries, as
// CreatePalette leaves them.
void FillReducedPalette(Palette& reduced, const Palette& source, const uint8_t* picks,
                        int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    reduced.entry[i] = source.entry[picks[i]];
    reduced.entry[i].flags = 0;
  }
}

// A new palette listed under `name` holding the picked colours. False when it cannot be
// made.
bool MakeReducedPalette(const char* name, const ImageRecord* image, int32_t count) {
  const Palette* source = conversion::ImagePalette(image);
  if (source == nullptr) return false;
  uint8_t* picks = PickDistinctColours(image, count);
  if (picks == nullptr) return false;
  Palette* reduced = CreatePalette(name) == 0 ? GetPalette(name) : nullptr;
  if (reduced != nullptr) FillReducedPalette(*reduced, *source, picks, count);
  std::free(picks);
  return reduced != nullptr;
}

// The source as an 8-bit image, or the result that refuses it.
int32_t TakeEightBitSource(const char* source, ImageRecord*& image) {
  return conversion::TakeSource(source, 8, image);
}

}  // namespace

uint8_t* PickDistinctColours(const ImageRecord* image, int32_t n) {
  if (image == nullptr || ir::Depth(image) != 8) return nullptr;
  const Palette* palette = conversion::ImagePalette(image);
  if (palette == nullptr) return nullptr;
  auto* picks = static_cast<uint8_t*>(std::calloc(256, 1));
  if (picks == nullptr) return nullptr;
  numeric::EnsureRootTables();
  const int32_t wanted = n < 0 ? 0 : (n > 256 ? 256 : n);

  uint32_t counts[256] = {};
  const int64_t pixels = conversion::PixelCount(image);
  const int64_t step = pixels >> 16 > 1 ? pixels >> 16 : 1;
  const uint8_t* data = ir::Pixels(image);
  for (int64_t i = 0; i < pixels; i += step) ++counts[data[i]];
  for (int32_t j = 0; j < 256; ++j) {
    if ((palette->entry[j].flags & PAL_UNSET) != 0) counts[j] = 0;
  }
  uint32_t distance[256];
  uint32_t weight[256] = {};
  for (uint32_t& d : distance) d = 0x7FFFFFFF;

  int32_t pick = 0;
  for (int32_t j = 1; j < 256; ++j) {
    if (counts[j] > counts[pick]) pick = j;
  }
  for (int32_t k = 0; k < wanted; ++k) {
    picks[k] = static_cast<uint8_t>(pick);
    const PaletteEntry& picked = palette->entry[pick];
    uint32_t heaviest = 0;
    int32_t next = pick;
    for (int32_t j = 0; j < 256; ++j) {
      const PaletteEntry& entry = palette->entry[j];
      const int32_t dr = entry.red - picked.red;
      const int32_t dg = entry.green - picked.green;
      const int32_t db = entry.blue - picked.blue;
      const auto d = static_cast<uint32_t>(dr * dr + dg * dg + db * db);
      if (d < distance[j]) {
        distance[j] = d;
        weight[j] = d * numeric::ISqrt(counts[j]);
      }
      if (weight[j] > heaviest) {
        heaviest = weight[j];
        next = j;
      }
    }
    pick = next;
  }
  return picks;
}

int32_t ReduceTo1(const char* source, const char* dest) {
  ImageRecord* image = nullptr;
  if (const int32_t result = TakeEightBitSource(source, image)) return result;
  char palette_name[16];
  UniqueName(palette_name);
  if (!MakeReducedPalette(palette_name, image, 2)) return kConvertNoReducedPalette;
  const int32_t result = Convert8To1(source, dest, palette_name);
  UnloadPalette(palette_name);
  return result;
}

int32_t ReduceTo4(const char* source, const char* dest) {
  ImageRecord* image = nullptr;
  if (const int32_t result = TakeEightBitSource(source, image)) return result;
  const char* named_after = conversion::DestinationName(source, dest);
  if (named_after == nullptr) return kConvertNoSource;
  // Named after the destination; a taken name gets a digit, which replaces the last
  // character of an 8-character name so that each retry is a different list name.
  char base[kPaletteNameChars + 1];
  CopyName(base, named_after, kPaletteNameChars);
  CutAt(base, '.');
  char palette_name[kPaletteNameChars + 1];
  std::memcpy(palette_name, base, sizeof palette_name);
  for (int32_t retry = 0; FindPalette(palette_name) >= 0; ++retry) {
    if (retry == kPaletteNameRetries) return kConvertNoReducedPalette;
    std::memcpy(palette_name, base, sizeof palette_name);
    AppendNumber(palette_name, retry, kPaletteNameChars);
  }
  if (!MakeReducedPalette(palette_name, image, 16)) return kConvertNoReducedPalette;
  const int32_t result = Convert8To4(source, dest, palette_name);
  if (result != kConvertDone) UnloadPalette(palette_name);
  return result;
}

}  // namespace svga
