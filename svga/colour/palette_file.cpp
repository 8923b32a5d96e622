/*
 * Moves palettes between disk and memory as raw blocks the size of a Palette. Loading turns a name
 * into a short file name, tries it as a relative path, then behind gs.search_dir[0], and returns a
 * block that is not yet listed. Saving finds the block in gs.palette_list and writes it under the
 * name's base.
 */
#include "svga/colour/palette_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "svga/colour/palette_list.h"
#include "svga/core/graphics_state.h"
#include "svga/files/data_files.h"
#include "svga/files/name_helpers.h"
#include "svga/files/report_log.h"
#include "svga/files/safe_save.h"

namespace svga {
namespace {

constexpr std::size_t kMaxPathBytes = 4096;

// A palette file is exactly one Palette; anything shorter or longer is not one.
Palette* LoadPaletteBlock(const char* path) {
  int64_t size_bytes = 0;
  uint8_t* block = LoadFile(path, &size_bytes);
  if (block == nullptr) return nullptr;
  if (size_bytes != static_cast<int64_t>(sizeof(Palette))) {
    std::free(block);
    char entry[200];
    std::snprintf(entry, sizeof entry, "\nPalette file %.100s refused: %lld bytes, not 1024\n",
                  path, static_cast<long long>(size_bytes));
    LogWrite(entry);
    return nullptr;
  }
  // The file's bytes serve in place as the entries, which the size check above makes valid.
  // Whoever ends up owning the block releases it with std::free.
  return reinterpret_cast<Palette*>(block);
}

}  // namespace

bool PaletteFileName(const char* name, char* file, std::size_t file_bytes) {
  if (name == nullptr || file == nullptr) return false;
  std::size_t length = std::strlen(name);
  std::size_t extension_length = 0;
  const char* extension = kPaletteExtension;
  if (EndsWithIgnoringCase(name, kPaletteExtension)) {
    extension_length = std::strlen(kPaletteExtension);
    // "LANDSCAPES.PAL" has length 14, so extension points at offset 10; the base of 10 is then cut
    // to 8, giving "LANDSCAP.PAL".
    extension = name + length - extension_length;  // kept as given: host names have case
  }
  std::size_t base_length = length - extension_length;
  if (base_length > static_cast<std::size_t>(kPaletteNameChars)) base_length = kPaletteNameChars;
  std::size_t total = base_length + std::strlen(extension);
  // The extra byte is the terminator. Testing before the first copy leaves file untouched on
  // failure.
  if (total + 1 > file_bytes) return false;
  std::memcpy(file, name, base_length);
  std::memcpy(file + base_length, extension, std::strlen(extension) + 1);
  return true;
}

Palette* LoadPaletteFile(const char* name) {
  char file[kPaletteNameChars + sizeof kPaletteExtension];
  if (!PaletteFileName(name, file, sizeof file)) return nullptr;
  // A file of the wrong size is logged and counts as not found, so the search directory still gets
  // its turn.
  if (Palette* palette = LoadPaletteBlock(file)) return palette;
  char path[kMaxPathBytes];
  if (!JoinDataPath(path, sizeof path, gs.search_dir[0], kSearchDirectoryChars, file)) {
    return nullptr;
  }
  return LoadPaletteBlock(path);
}

int SavePalette(const char* name, const char* directory) {
  if (name == nullptr || gs.palette_list.count == 0) return 2;
  int32_t index = FindPalette(name);
  if (index < 0) return 2;
  const Palette* palette = gs.palette_list.entries[index].block;

  char file[kMaxPathBytes];
  std::size_t base_length = std::strcspn(name, ".");
  // sizeof kPaletteExtension is 5, terminator included, so this bounds both copies below.
  if (base_length + sizeof kPaletteExtension > sizeof file) return 4;
  std::memcpy(file, name, base_length);
  std::memcpy(file + base_length, kPaletteExtension, sizeof kPaletteExtension);
  char path[kMaxPathBytes];
  if (!JoinDataPath(path, sizeof path, directory, kSaveDirectoryChars, file)) return 4;

  // An old file of that name survives a save that fails halfway.
  return SaveFileWhole(path, palette, sizeof(Palette)) == SaveResult::saved ? 0 : 4;
}

}  // namespace svga
