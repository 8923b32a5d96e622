// The steps every depth conversion shares: taking the source, making the new image under
// a unique name, and handing the destination name over to it.
#pragma once

#include <cstdint>

#include "svga/core/image_record.h"
#include "svga/core/palette_types.h"

namespace svga::conversion {

/// A UniqueName name with room to spare.
struct UniqueImageName {
  char text[16] = {};  ///< the name, NUL-terminated
};

/// The destination a conversion lists its result under: the source for a null one.
const char* DestinationName(const char* source, const char* dest);

/// True when two image names are one list name (8 characters, A-Z folded).
bool SameImageName(const char* first, const char* second);

/// GetImage(name) of the given depth: 0 with `image` set; 1 not to be had; 3 another depth.
int32_t TakeSource(const char* name, int32_t depth, ImageRecord*& image);

/// GetPalette of an image's palette name (the 9 header bytes, cut at 8 characters).
Palette* ImagePalette(const ImageRecord* image);

/// A new listed image of the source's size under a fresh unique name, with the palette
/// name (null for none). 0 with `image` and `name` set; 4 it cannot be created.
int32_t CreateConverted(const ImageRecord* source, int32_t depth, const char* palette_name,
                        UniqueImageName& name, ImageRecord*& image);

/// The last two steps: the source block is freed when the destination is the source's
/// name, then the new image takes the destination name. 0; 4 the name cannot be taken
/// (the new image is then unloaded).
int32_t FinishConverted(const char* source_name, const char* dest_name, ImageRecord* source,
                        const char* made_name);

/// Makes the new image, lets `write(source, made)` fill its pixels and finishes. The
/// result of CreateConverted or FinishConverted.
template <class Writer>
int32_t Produce(const char* source_name, const char* dest_name, ImageRecord* source, int32_t depth,
                const char* palette_name, Writer write) {
  UniqueImageName made_name;
  ImageRecord* made = nullptr;
  if (const int32_t result = CreateConverted(source, depth, palette_name, made_name, made)) {
    return result;
  }
  write(static_cast<const ImageRecord*>(source), made);
  return FinishConverted(source_name, DestinationName(source_name, dest_name), source,
                         made_name.text);
}

/// Pixels of an image of depth 8, 15, 16 or 24 (rows are not padded).
inline int64_t PixelCount(const ImageRecord* image) {
  return int64_t{image_record::Width(image)} * image_record::Height(image);
}

/// Bytes of one stored row of a depth-1 or depth-4 image.
inline int64_t PackedRowBytes(const ImageRecord* image, int32_t bits) {
  return (int64_t{image_record::Width(image)} * bits + 7) / 8;
}

}  // namespace svga::conversion
