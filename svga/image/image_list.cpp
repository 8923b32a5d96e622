/*
 * Keeps named images in gs.image_list and decides when their blocks are freed. Lookups go through
 * ListedIndex and new entries through AddNamed; as several names may share a block, removal frees
 * it only once no entry refers to it. Listed blocks are freed by ReleaseImage, which also looks
 * after gs.target_image, while a block that failed to enter the list is freed directly or stays
 * with the caller. Removal can move entries, so an index must not be kept across it.
 */
#include "svga/image/image_list.h"

#include <cstdlib>
#include <cstring>

#include "svga/colour/palette_list.h"
#include "svga/core/graphics_state.h"
#include "svga/files/name_helpers.h"
#include "svga/image/image_file.h"
#include "svga/image/image_records.h"

namespace svga {
namespace {

namespace ir = image_record;

// The cut of UnloadImage and RegisterImage: 19 characters, then the first ".".
constexpr int kCutNameChars = 19;

// Both cuts apply: "house.old.xyb" becomes "house".
void CutListName(char (&cut)[kCutNameChars + 1], const char* name) {
  CopyName(cut, name, kCutNameChars);
  CutAt(cut, '.');
}

// Clears gs.target_image when it points at this block, which would otherwise be left pointing at
// freed memory.
void ReleaseImage(ImageRecord* image) {
  if (image == gs.target_image) gs.target_image = nullptr;
  std::free(image);
}

void RemoveImageAt(int32_t index) {
  if (ImageRecord* unreferenced = RemoveNamedAt(gs.image_list, index)) ReleaseImage(unreferenced);
}

int32_t ListedIndex(const char* name) { return FindNamed(gs.image_list, name); }

// The size comes from the record's own header, and the slack is zeroed rather than copied.
ImageRecord* CopyRecord(const ImageRecord* image) {
  const int32_t size = RecordSizeOf(image);
  if (size < 0) return nullptr;
  auto* copy = static_cast<ImageRecord*>(std::malloc(static_cast<size_t>(size) + ir::kSlackBytes));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, image, static_cast<size_t>(size));
  std::memset(ir::Bytes(copy) + size, 0, ir::kSlackBytes);
  return copy;
}

}  // namespace

// A null array is what marks the list as missing; UnloadImages with a non-zero argument returns to
// that state.
int32_t CreateImageList() {
  if (gs.image_list.entries != nullptr) return 1;
  return EnsureListExists(gs.image_list, kImageListRules) ? kImageDone : kImageNoMemory;
}

int32_t CreateImage(int32_t width, int32_t height, int32_t depth, const char* name,
                    const char* palette_name) {
  if (name == nullptr || width <= 0 || height <= 0 || IsImageDepth(depth) == 0) {
    return kImageInvalid;
  }
  // The header holds width - 1 and height - 1 as signed 16-bit fields.
  if (width > 32768 || height > 32768 || ImageSize(width, height, depth) < 0) return kImageInvalid;
  ImageRecord* image = NewImageBlock(width, height, depth, palette_name);
  if (image == nullptr) return kImageNoMemory;
  // Any failure here, a name already listed included, comes out as kImageInvalid, and the image
  // listed before under that name stays.
  if (RegisterImage(image, name) != kImageDone) {
    std::free(image);
    return kImageInvalid;
  }
  return kImageDone;
}

// The block still belongs to the list: the pointer goes bad once the last entry for it is unloaded
// or replaced, so callers must not free it.
ImageRecord* GetImage(const char* name) {
  if (name == nullptr) return nullptr;
  if (!EnsureListExists(gs.image_list, kImageListRules)) return nullptr;
  const int32_t index = ListedIndex(name);
  if (index >= 0) return gs.image_list.entries[index].block;
  ImageRecord* loaded = LoadImageFile(name);
  if (loaded == nullptr) return nullptr;
  if (!AddNamed(gs.image_list, kImageListRules, name, loaded)) {
    std::free(loaded);
    return nullptr;
  }
  return loaded;
}

// The list owns the block only after kImageDone; on any other result it is still the caller's to
// free.
int32_t RegisterImage(ImageRecord* image, const char* name) {
  if (image == nullptr || name == nullptr) return kImageInvalid;
  char cut[kCutNameChars + 1];
  CutListName(cut, name);
  if (!EnsureListExists(gs.image_list, kImageListRules)) return kImageNoMemory;
  // Names compare over 8 characters, so "background2" is refused while "background1" is listed.
  if (ListedIndex(cut) >= 0) return kImageListed;
  if (!AddNamed(gs.image_list, kImageListRules, cut, image)) return kImageNoMemory;
  return kImageDone;
}

void UnloadImage(const char* name) {
  if (name == nullptr) return;
  char cut[kCutNameChars + 1];
  CutListName(cut, name);
  const int32_t index = ListedIndex(cut);
  if (index >= 0) RemoveImageAt(index);
}

// An unlisted image is loaded first, because its palette name can only be read from its header.
void UnloadImageAndPalette(const char* name) {
  const ImageRecord* image = GetImage(name);
  if (image == nullptr) return;
  // Only depths 4 and 8 name a palette; depth 1 keeps its two colours in those bytes.
  const int32_t depth = ir::Depth(image);
  if (depth == 4 || depth == 8) {
    char palette_name[ir::kPaletteNameBytes];
    StoreName(palette_name, ir::PaletteNameField(image), ir::kPaletteNameBytes - 1);
    UnloadPalette(palette_name);
  }
  // Comes last, since the header read above may be freed here.
  UnloadImage(name);
}

void FreeImage(ImageRecord* image) {
  if (image == nullptr) return;
  bool removed = false;
  for (int32_t i = 0; i < gs.image_list.count;) {
    if (gs.image_list.entries[i].block != image) {
      ++i;
      continue;
    }
    // The last entry fills the gap and i stays put, so the moved entry is tested too. With blocks
    // A, B, A and A to go, the last A moves to the front, is found again, and B takes its place,
    // leaving a count of 1.
    gs.image_list.entries[i] = gs.image_list.entries[gs.image_list.count - 1];
    --gs.image_list.count;
    removed = true;
  }
  if (removed) ReleaseImage(image);
}

void UnloadImages(int32_t all) {
  // Each FreeImage call removes at least the first entry, so the loop ends; blocks shared by
  // several names go once.
  if (all != 0) {
    while (gs.image_list.count > 0) FreeImage(gs.image_list.entries[0].block);
    std::free(gs.image_list.entries);
    gs.image_list.entries = nullptr;
    gs.image_list.count = 0;
    gs.image_list.capacity = 0;
    return;
  }
  // Passing ReleaseImage makes this path clear gs.target_image as well.
  ClearNamed(
      gs.image_list, ListCleanup::keep_library_names, [](const ImageListEntry&) {}, ReleaseImage);
}

int32_t RenameImage(const char* old_name, const char* new_name) {
  if (old_name == nullptr || new_name == nullptr) return kImageInvalid;
  const int32_t index = ListedIndex(old_name);
  if (index < 0) return kImageNotListed;
  ImageRecord* image = gs.image_list.entries[index].block;
  // Registering first means a refused new name leaves the old entry as it was. A new name that
  // matches the old one, such as "CAT" for "cat", is refused with kImageListed.
  const int32_t registered = RegisterImage(image, new_name);
  if (registered != kImageDone) return registered;
  // The block is listed under the new name too now, so unloading the old one keeps it.
  UnloadImage(old_name);
  return kImageDone;
}

// Works on listed images only; unlike GetImage it does not try to load a file.
int32_t CopyImage(const char* name, const char* new_name) {
  if (name == nullptr || new_name == nullptr) return kImageInvalid;
  const int32_t index = ListedIndex(name);
  if (index < 0) return kImageNotListed;
  ImageRecord* copy = CopyRecord(gs.image_list.entries[index].block);
  if (copy == nullptr) return kImageNoMemory;
  const int32_t registered = RegisterImage(copy, new_name);
  if (registered != kImageDone) std::free(copy);
  return registered;
}

// On success the list takes over the new block. Other names that shared the old block go on using
// the old one.
int32_t ReplaceImage(const char* name, ImageRecord* image) {
  if (name == nullptr || image == nullptr) return kImageInvalid;
  const int32_t index = ListedIndex(name);
  if (index < 0) return kImageNotListed;
  ImageRecord* old = gs.image_list.entries[index].block;
  if (old == image) return kImageDone;
  gs.image_list.entries[index].block = image;
  // The entry already refers to the new block, so whatever the search finds is another user of the
  // old one.
  if (!BlockListedElsewhere(gs.image_list, old, -1)) ReleaseImage(old);
  return kImageDone;
}

// With several names on one block, the entry that comes first in the array decides, and removals
// can change that order.
const char* FindImageName(const ImageRecord* image) {
  if (image == nullptr) return nullptr;
  for (int32_t i = 0; i < gs.image_list.count; ++i) {
    if (gs.image_list.entries[i].block == image) return gs.image_list.entries[i].name;
  }
  return nullptr;
}

int32_t FillImage(const char* name, uint32_t colour) {
  if (name == nullptr) return kImageInvalid;
  const int32_t index = ListedIndex(name);
  if (index < 0) return kImageNotListed;
  return FillImageRecord(gs.image_list.entries[index].block, colour) ? kImageDone : kImageInvalid;
}

}  // namespace svga
