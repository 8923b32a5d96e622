/*
 * Carries a depth conversion from a named source to a named result. The source is looked up and
 * its depth checked, the result is built under a generated name, and it takes the destination name
 * last. The temporary name lets source and destination be the same, since both images must exist
 * while the pixels are written.
 */
#include "svga/image/conversion_steps.h"

#include "svga/colour/palette_list.h"
#include "svga/files/name_helpers.h"
#include "svga/image/image_convert.h"
#include "svga/image/image_list.h"

namespace svga::conversion {

namespace ir = image_record;

const char* DestinationName(const char* source, const char* dest) {
  return dest != nullptr ? dest : source;
}

bool SameImageName(const char* first, const char* second) {
  return NamesEqual(first, second, kImageNameChars);
}

int32_t TakeSource(const char* name, int32_t depth, ImageRecord*& image) {
  image = GetImage(name);
  if (image == nullptr) return kConvertNoSource;
  return ir::Depth(image) == depth ? kConvertDone : kConvertWrongDepth;
}

Palette* ImagePalette(const ImageRecord* image) {
  char name[kPaletteNameChars + 1];
  // CopyName terminates the copy, so the look-up does not depend on a NUL in the header field.
  CopyName(name, ir::PaletteNameField(image), kPaletteNameChars);
  return GetPalette(name);
}

int32_t CreateConverted(const ImageRecord* source, int32_t depth, const char* palette_name,
                        UniqueImageName& name, ImageRecord*& image) {
  UniqueName(name.text);
  if (CreateImage(ir::Width(source), ir::Height(source), depth, name.text, palette_name) !=
      kImageDone) {
    return kConvertNoImage;
  }
  image = GetImage(name.text);
  return image != nullptr ? kConvertDone : kConvertNoImage;
}

int32_t FinishConverted(const char* source_name, const char* dest_name, ImageRecord* source,
                        const char* made_name) {
  // Freeing comes before the rename, which needs the name vacated; the source pointer is dead
  // afterwards.
  if (SameImageName(dest_name, source_name)) FreeImage(source);
  // The destination may be listed for another image: the new one cannot take the name,
  // and staying under a name nobody knows would only hide it.
  if (RenameImage(made_name, dest_name) != kImageDone) {
    UnloadImage(made_name);
    return kConvertNoImage;
  }
  return kConvertDone;
}

}  // namespace svga::conversion
