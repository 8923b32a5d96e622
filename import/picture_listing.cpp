/*
 * Turns a base name into file bytes and a list name, then enters the decoded picture in the
 * library's lists. An importer loads the file, decodes it, and hands image and palette to
 * ListPicture. The palette goes in first because the image record has to carry the palette's final
 * name, and it is taken out again if the image cannot be listed.
 */
#include "import/picture_listing.h"

#include <cstdlib>
#include <cstring>

#include "svga/import.h"

namespace svga::picture {

namespace ir = image_record;

// The base name, the extension and its terminator.
constexpr std::size_t kFileNameBytes = kImportNameChars + 8;

uint8_t* LoadPictureFile(const char* base_name, const char* extension, std::size_t& size) {
  char file[kFileNameBytes];
  // The sum includes the terminator, so this test alone keeps strcpy and strcat inside the buffer.
  if (base_name == nullptr || std::strlen(base_name) + std::strlen(extension) + 1 > sizeof file) {
    return nullptr;
  }
  std::strcpy(file, base_name);
  std::strcat(file, extension);
  int64_t bytes = 0;
  uint8_t* data = LoadDataFile(file, &bytes);
  size = data != nullptr ? static_cast<std::size_t>(bytes) : 0;
  return data;
}

const char* ImageNameOf(const char* base_name) {
  const char* name = base_name;
  for (const char* at = base_name; *at != '\0'; ++at) {
    // "art/cat" gives "cat"; a trailing separator gives an empty name, which ImageNameFree
    // refuses.
    if (*at == '/' || *at == '\\') name = at + 1;
  }
  return name;
}

bool ImageNameFree(const char* name) {
  return name != nullptr && name[0] != '\0' && FindNamed(gs.image_list, name) < 0;
}

Palette* NewUnsetPalette() {
  auto* palette = static_cast<Palette*>(std::calloc(1, sizeof(Palette)));
  if (palette == nullptr) return nullptr;
  for (PaletteEntry& entry : palette->entry) entry.flags = PAL_UNSET;
  return palette;
}

int32_t ListPicture(ImageRecord* image, Palette* palette, const char* name) {
  const int32_t depth = ir::Depth(image);
  if (!ImageNameFree(name)) {
    std::free(image);
    std::free(palette);
    return kPictureNameTaken;
  }
  char palette_name[16] = {};
  if (depth == 4 || depth == 8) {
    CopyName(palette_name, name, kPaletteNameChars);
    if (FindPalette(palette_name) >= 0) UniqueName(palette_name);
    const int registered = RegisterPalette(palette, palette_name);
    if (registered != 0) {
      std::free(image);
      std::free(palette);
      return registered == 6 ? kPictureNameTaken : kPictureNoMemory;
    }
    char* field = ir::PaletteNameField(image);
    std::memset(field, 0, ir::kPaletteNameBytes);
    CopyName(field, palette_name, kPaletteNameChars);
  } else {
    std::free(palette);
  }
  // A non-empty palette_name means the palette was registered above, so it is withdrawn by name
  // instead of being freed here.
  if (RegisterImage(image, name) != kImageDone) {
    if (palette_name[0] != '\0') UnloadPalette(palette_name);
    std::free(image);
    return kPictureNoMemory;
  }
  return kPictureDone;
}

}  // namespace svga::picture
