// The conversion dispatcher: the direct conversion for a pair of depths, or a chain
// through 8 bits where there is none.
#include <cstdint>

#include "svga/core/graphics_state.h"
#include "svga/core/named_list.h"
#include "svga/files/name_helpers.h"
#include "svga/image/conversion_steps.h"
#include "svga/image/image_convert.h"
#include "svga/image/image_list.h"
#include "svga/image/image_records.h"

namespace svga {
namespace {

namespace ir = image_record;
using conversion::SameImageName;
using conversion::UniqueImageName;

using Conversion = int32_t (*)(const char*, const char*, const char*);

// The palette names of an image and of a conversion compare over this many characters.
constexpr int32_t kPaletteCompareChars = 12;

// The direct conversion from `from` to `to` bits, or null.
Conversion DirectConversion(int32_t from, int32_t to) {
  struct Pair {
    int32_t from;
    int32_t to;
    Conversion convert;
  };
  static constexpr Pair kPairs[] = {
      {1, 8, Convert1To8},     {4, 8, Convert4To8},     {15, 8, Convert15To8},
      {16, 8, Convert16To8},   {24, 8, Convert24To8},   {8, 8, Convert8To8},
      {8, 15, Convert8To15},   {8, 16, Convert8To16},   {8, 24, Convert8To24},
      {15, 16, Convert15To16}, {16, 15, Convert16To15}, {15, 24, Convert15To24},
      {16, 24, Convert16To24}, {24, 15, Convert24To15}, {24, 16, Convert24To16},
  };
  for (const Pair& pair : kPairs) {
    if (pair.from == from && pair.to == to) return pair.convert;
  }
  return nullptr;
}

// Lets `made` take the destination name once the chain is through: the source goes when
// it is being replaced. 0; 4 the name cannot be taken (`made` is then unloaded).
int32_t HandOver(const char* source, const char* dest, const char* made) {
  if (SameImageName(dest, source)) UnloadImage(source);
  if (RenameImage(made, dest) != kImageDone) {
    UnloadImage(made);
    return kConvertNoImage;
  }
  return kConvertDone;
}

// Depth 15, 16 or 24 from 1 or 4 bits: into 8 bits under the palette, then on from there.
int32_t ChainToDirect(const char* source, const char* dest, int32_t from, int32_t to,
                      const char* palette) {
  UniqueImageName step;
  UniqueName(step.text);
  if (DirectConversion(from, 8)(source, step.text, palette) != kConvertDone) {
    return kConvertNoSource;
  }
  if (DirectConversion(8, to)(step.text, step.text, palette) != kConvertDone) {
    UnloadImage(step.text);
    return kConvertNoSource;
  }
  return HandOver(source, dest, step.text);
}

// Depth 1 or 4 from another depth than 8: into 8 bits under the palette, then reduced.
// A source that is being replaced is kept under a holding name until the reduction has
// succeeded, so a failed reduction loses nothing.
int32_t ChainToReduced(const char* source, const char* dest, int32_t from,
                       int32_t (*reduce)(const char*, const char*), const char* palette) {
  UniqueImageName step;
  UniqueName(step.text);
  if (const int32_t result = DirectConversion(from, 8)(source, step.text, palette)) return result;
  UniqueImageName held;
  const bool replacing = SameImageName(dest, source);
  if (replacing) {
    UniqueName(held.text);
    if (RenameImage(source, held.text) != kImageDone) {
      UnloadImage(step.text);
      return kConvertNoImage;
    }
  }
  const int32_t result = reduce(step.text, dest);
  UnloadImage(step.text);
  if (replacing) {
    if (result == kConvertDone) {
      UnloadImage(held.text);
    } else {
      RenameImage(held.text, source);
    }
  }
  return result == kConvertDone ? kConvertDone : kConvertNoImage;
}

bool PaletteNamesEqual(const ImageRecord* image, const char* palette) {
  char own[ir::kPaletteNameBytes + 1] = {};
  for (int32_t i = 0; i < ir::kPaletteNameBytes; ++i) own[i] = ir::PaletteNameField(image)[i];
  return NamesEqual(own, palette != nullptr ? palette : "", kPaletteCompareChars);
}

}  // namespace

int32_t ConvertImage(const char* source, const char* dest, int32_t depth, const char* palette) {
  if (IsImageDepth(depth) == 0) return kConvertNoTargetPalette;
  const ImageRecord* image = GetImage(source);
  if (image == nullptr) return kConvertNoSource;
  dest = conversion::DestinationName(source, dest);
  const int32_t from = ir::Depth(image);

  if (depth == 8 && from == 8 && PaletteNamesEqual(image, palette)) {
    if (SameImageName(dest, source)) return kConvertDone;
    return RenameImage(source, dest) == kImageDone ? kConvertDone : kConvertNoImage;
  }
  if (from == depth && depth != 8) return kConvertNoSourcePalette;
  if (const Conversion direct = DirectConversion(from, depth)) {
    return direct(source, dest, palette);
  }
  if ((depth == 15 || depth == 16 || depth == 24) && (from == 1 || from == 4)) {
    return ChainToDirect(source, dest, from, depth, palette);
  }
  if (depth == 4 && from == 8) return ReduceTo4(source, dest);
  if (depth == 1 && from == 8) return ReduceTo1(source, dest);
  if (depth == 4 && from != 4) return ChainToReduced(source, dest, from, ReduceTo4, palette);
  if (depth == 1 && from != 1) return ChainToReduced(source, dest, from, ReduceTo1, palette);
  return from == depth ? kConvertNoSourcePalette : kConvertWrongDepth;
}

int32_t ConvertImageForScreen(const char* source, const char* dest) {
  return ConvertImage(source, dest, gs.color_bits, gs.current_palette_name);
}

}  // namespace svga
