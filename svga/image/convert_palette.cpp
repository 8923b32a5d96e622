// The conversions between palette-based depths: 1 and 4 bits into 8, 8 bits under another
// palette, and 8 bits onto the first 2 or 16 entries of a palette.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "svga/colour/colour_statistics.h"
#include "svga/colour/palette_list.h"
#include "svga/image/conversion_steps.h"
#include "svga/image/image_convert.h"
#include "svga/util/math_tables.h"
#include "svga/util/square_root.h"

namespace svga {
namespace {

namespace ir = image_record;
using conversion::PackedRowBytes;
using conversion::PixelCount;

struct FreeBlock {
  void operator()(uint8_t* block) const { std::free(block); }
};
using RemapTable = std::unique_ptr<uint8_t, FreeBlock>;

// The usable entry of `palette` nearest to `colour` (ISqrt of the squared distance), the
// lowest index winning ties; 0 when no entry is usable.
int32_t NearestEntry(const Palette& palette, PackedRGB colour) {
  numeric::EnsureRootTables();
  const int32_t red = static_cast<int32_t>(colour & 0xFF);
  const int32_t green = static_cast<int32_t>((colour >> 8) & 0xFF);
  const int32_t blue = static_cast<int32_t>((colour >> 16) & 0xFF);
  int32_t best = 0;
  uint32_t best_distance = UINT32_MAX;
  for (int32_t i = 0; i < 256; ++i) {
    const PaletteEntry& entry = palette.entry[i];
    if ((entry.flags & PAL_UNSET) != 0) continue;
    const int32_t dr = entry.red - red, dg = entry.green - green, db = entry.blue - blue;
    const uint32_t distance = numeric::ISqrt(static_cast<uint32_t>(dr * dr + dg * dg + db * db));
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return best;
}

// The remap table from the source palette onto `target` while only `usable` of its first
// entries count: the entries from `usable` on are marked unset for the search and the
// first two (depth 1) are taken whatever their flags; the flags are put back afterwards.
RemapTable RemapOntoFirst(const Palette* source, Palette* target, int32_t usable) {
  uint8_t saved[256];
  for (int32_t i = 0; i < 256; ++i) saved[i] = target->entry[i].flags;
  for (int32_t i = usable; i < 256; ++i) target->entry[i].flags |= PAL_UNSET;
  if (usable == 2) {
    target->entry[0].flags &= static_cast<uint8_t>(~PAL_UNSET);
    target->entry[1].flags &= static_cast<uint8_t>(~PAL_UNSET);
  }
  RemapTable remap(MakeRemapTable(source, target));
  for (int32_t i = 0; i < 256; ++i) target->entry[i].flags = saved[i];
  return remap;
}

// The source of depth `depth` (4 or 8) with its palette, and the target palette.
int32_t TakePaletteSource(const char* source, int32_t depth, const char* palette,
                          ImageRecord*& image, Palette*& source_palette, Palette*& target) {
  if (const int32_t result = conversion::TakeSource(source, depth, image)) return result;
  target = GetPalette(palette);
  if (target == nullptr) return kConvertNoTargetPalette;
  source_palette = conversion::ImagePalette(image);
  return source_palette != nullptr ? kConvertDone : kConvertNoSourcePalette;
}

void Remap8(const ImageRecord* in, ImageRecord* out, const uint8_t* remap) {
  const uint8_t* from = ir::Pixels(in);
  uint8_t* to = ir::Pixels(out);
  const int64_t count = PixelCount(in);
  for (int64_t i = 0; i < count; ++i) to[i] = remap[from[i]];
}

void Expand4To8(const ImageRecord* in, ImageRecord* out, const uint8_t* remap) {
  const int32_t width = ir::Width(in);
  const int64_t row_bytes = PackedRowBytes(in, 4);
  uint8_t* to = ir::Pixels(out);
  for (int32_t y = 0; y < ir::Height(in); ++y) {
    const uint8_t* row = ir::Pixels(in) + y * row_bytes;
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t nibble = (x & 1) == 0 ? row[x >> 1] >> 4 : row[x >> 1] & 0x0F;
      *to++ = remap[nibble];
    }
  }
}

void Expand1To8(const ImageRecord* in, ImageRecord* out, uint8_t index0, uint8_t index1) {
  const int32_t width = ir::Width(in);
  const int64_t row_bytes = PackedRowBytes(in, 1);
  uint8_t* to = ir::Pixels(out);
  for (int32_t y = 0; y < ir::Height(in); ++y) {
    const uint8_t* row = ir::Pixels(in) + y * row_bytes;
    for (int32_t x = 0; x < width; ++x) {
      *to++ = ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0 ? index1 : index0;
    }
  }
}

// 8 bits packed into rows of `bits` (1 or 4) per pixel through the remap table; each row
// starts a new byte and the padding bits stay 0.
void Pack8(const ImageRecord* in, ImageRecord* out, const uint8_t* remap, int32_t bits) {
  const int32_t width = ir::Width(in);
  const int64_t row_bytes = PackedRowBytes(out, bits);
  const uint8_t* from = ir::Pixels(in);
  for (int32_t y = 0; y < ir::Height(in); ++y) {
    uint8_t* row = ir::Pixels(out) + y * row_bytes;
    for (int64_t i = 0; i < row_bytes; ++i) row[i] = 0;
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t index = remap[*from++];
      if (bits == 1) {
        if (index != 0) row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (0x80u >> (x & 7)));
      } else {
        // An entry kept by PAL_KEEP may lie above 15; only its low nibble fits.
        const uint32_t nibble = index & 0x0F;
        row[x >> 1] = static_cast<uint8_t>(row[x >> 1] | ((x & 1) == 0 ? nibble << 4 : nibble));
      }
    }
  }
}

void SetColour(ImageRecord* image, int32_t offset, const PaletteEntry& entry) {
  ir::PutDword(ir::Bytes(image) + offset, PackRgb(entry));
}

// 8 bits onto the first `usable` (2 or 16) entries of the target palette.
int32_t Convert8ToPacked(const char* source, const char* dest, const char* palette, int32_t bits) {
  ImageRecord* image = nullptr;
  Palette* source_palette = nullptr;
  Palette* target = nullptr;
  if (const int32_t result = TakePaletteSource(source, 8, palette, image, source_palette, target)) {
    return result;
  }
  RemapTable remap = RemapOntoFirst(source_palette, target, bits == 1 ? 2 : 16);
  if (remap == nullptr) return kConvertNoRemap;
  return conversion::Produce(source, dest, image, bits, bits == 4 ? palette : nullptr,
                             [&](const ImageRecord* in, ImageRecord* out) {
                               Pack8(in, out, remap.get(), bits);
                               if (bits == 1) {
                                 SetColour(out, ir::kColour0Offset, target->entry[0]);
                                 SetColour(out, ir::kColour1Offset, target->entry[1]);
                               }
                             });
}

// A palette image of `depth` bits into an 8-bit one on `palette`: each pixel through the
// remap table from the image's palette to that one.
int32_t RemapInto8(const char* source, const char* dest, const char* palette, int32_t depth,
                   void (*remap_pixels)(const ImageRecord*, ImageRecord*, const uint8_t*)) {
  ImageRecord* image = nullptr;
  Palette* source_palette = nullptr;
  Palette* target = nullptr;
  if (const int32_t result =
          TakePaletteSource(source, depth, palette, image, source_palette, target)) {
    return result;
  }
  RemapTable remap(MakeRemapTable(source_palette, target));
  if (remap == nullptr) return kConvertNoRemap;
  return conversion::Produce(
      source, dest, image, 8, palette,
      [&](const ImageRecord* in, ImageRecord* out) { remap_pixels(in, out, remap.get()); });
}

}  // namespace

int32_t Convert1To8(const char* source, const char* dest, const char* palette) {
  ImageRecord* image = nullptr;
  if (const int32_t result = conversion::TakeSource(source, 1, image)) return result;
  const Palette* target = GetPalette(palette);
  if (target == nullptr) return kConvertNoTargetPalette;
  const auto index0 = static_cast<uint8_t>(
      NearestEntry(*target, ir::ReadDword(ir::Bytes(image) + ir::kColour0Offset)));
  const auto index1 = static_cast<uint8_t>(
      NearestEntry(*target, ir::ReadDword(ir::Bytes(image) + ir::kColour1Offset)));
  return conversion::Produce(
      source, dest, image, 8, palette,
      [&](const ImageRecord* in, ImageRecord* out) { Expand1To8(in, out, index0, index1); });
}

int32_t Convert4To8(const char* source, const char* dest, const char* palette) {
  return RemapInto8(source, dest, palette, 4, Expand4To8);
}

int32_t Convert8To8(const char* source, const char* dest, const char* palette) {
  return RemapInto8(source, dest, palette, 8, Remap8);
}

int32_t Convert8To4(const char* source, const char* dest, const char* palette) {
  return Convert8ToPacked(source, dest, palette, 4);
}

int32_t Convert8To1(const char* source, const char* dest, const char* palette) {
  return Convert8ToPacked(source, dest, palette, 1);
}

}  // namespace svga
