/*
 * Keeps the application's picture readers in gs.image_importers and tries them in order of
 * registration until one succeeds.
 */
#include "svga/image/image_import.h"

#include "svga/files/name_helpers.h"

namespace svga {

int32_t RegisterImageImporter(ImageImporter importer) {
  if (importer == nullptr) return 1;
  if (gs.image_importer_count >= kMaxImageImporters) return 2;
  gs.image_importers[gs.image_importer_count++] = importer;
  return 0;
}

int32_t ImportImage(const char* name) {
  if (name == nullptr) return kImportNoImporter;
  char base[kImportNameChars + 1];
  CopyName(base, name, kImportNameChars);
  // Cuts the local copy, so "photo.gif" reaches the importers as "photo".
  CutAt(base, '.');
  int32_t result = kImportNoImporter;
  for (int32_t i = 0; i < gs.image_importer_count && i < kMaxImageImporters; ++i) {
    const ImageImporter importer = gs.image_importers[i];
    // An empty entry ends the search and replaces any earlier importer's result.
    if (importer == nullptr) return kImportNoImporter;
    result = importer(base, 4 * i);
    if (result == 0) return 0;
  }
  return result;
}

}  // namespace svga
