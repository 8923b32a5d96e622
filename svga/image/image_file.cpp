/*
 * Turns image names into file names, reads one record from a file into a heap block, and writes a
 * listed image back out. Loading runs from LoadImageFile through ImageFileName to ReadImage, where
 * CheckHeader judges the header against the file's length before a block is allocated. Loading
 * does not touch the image list, so entering the block is left to the caller. Saving finds the
 * block in gs.image_list, writes its bytes as they lie in memory, and then saves the palette its
 * header names.
 */
#include "svga/image/image_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "svga/colour/palette_file.h"
#include "svga/core/graphics_state.h"
#include "svga/files/data_files.h"
#include "svga/files/name_helpers.h"
#include "svga/files/report_log.h"
#include "svga/files/safe_save.h"
#include "svga/image/image_list.h"
#include "svga/image/image_records.h"

namespace svga {
namespace {

namespace ir = image_record;

constexpr std::size_t kMaxPathBytes = 4096;
// The reader takes the header and the first pixel byte in one read.
constexpr int32_t kFirstReadBytes = ir::kHeaderBytes + 1;

// The name is cut to 100 characters so that the reason after it still fits into the 200-byte
// entry.
void LogRefused(const char* file, const char* why) {
  char entry[200];
  std::snprintf(entry, sizeof entry, "\nImage file %.100s refused: %s\n", file, why);
  LogWrite(entry);
}

// Searches the name field alone, because the bytes come straight from the file and a name without
// a zero could be read on into the pixels.
bool PaletteNameTerminated(const uint8_t* header) {
  return std::memchr(header + ir::kPaletteNameOffset, 0, ir::kPaletteNameBytes) != nullptr;
}

// Why the header and file size do not make an image, or null when they do; the record
// size through `record_size`.
const char* CheckHeader(const uint8_t* header, int64_t file_size, int32_t& record_size) {
  // Only header fields may be read through this pointer, since the buffer behind it ends one byte
  // after the header.
  const auto* image = reinterpret_cast<const ImageRecord*>(header);
  const int32_t width_m1 = ir::WidthMinusOne(image);
  const int32_t height_m1 = ir::HeightMinusOne(image);
  const int32_t depth = ir::Depth(image);
  if (width_m1 < 0 || height_m1 < 0) return "negative width or height";
  if (IsImageDepth(depth) == 0) return "not 1, 4, 8, 15, 16 or 24 bits per pixel";
  // The fields hold width and height less one: 319 and 199 at depth 8 give 320 * 200 + 21 = 64021
  // bytes, and the file must have exactly that length.
  record_size = ImageSize(width_m1 + 1, height_m1 + 1, depth);
  if (record_size < 0) return "record too large";
  if (file_size < record_size) return "shorter than its header says";
  if (file_size > record_size) return "longer than its header says";
  // Only depths 4 and 8 use these bytes as a palette name; depth 1 keeps two colours there, so no
  // terminator can be asked of it.
  if ((depth == 4 || depth == 8) && !PaletteNameTerminated(header)) {
    return "palette name without terminator";
  }
  return nullptr;
}

// Leaves the stream open on every path; the caller closes it.
ImageRecord* ReadImage(std::FILE* stream, const char* file) {
  const int64_t file_size = StreamSize(stream);
  uint8_t first[kFirstReadBytes];
  if (file_size < kFirstReadBytes ||
      std::fread(first, 1, kFirstReadBytes, stream) != static_cast<size_t>(kFirstReadBytes)) {
    LogRefused(file, "shorter than an image header");
    return nullptr;
  }
  int32_t record_size = 0;
  if (const char* why = CheckHeader(first, file_size, record_size)) {
    LogRefused(file, why);
    return nullptr;
  }
  // Allocation waits until the header's size has matched the file's length, so a false header
  // cannot ask for more memory than the file accounts for.
  auto* block =
      static_cast<uint8_t*>(std::malloc(static_cast<size_t>(record_size) + ir::kSlackBytes));
  if (block == nullptr) return nullptr;
  std::memcpy(block, first, kFirstReadBytes);
  // Cannot go negative: the smallest record, 1 x 1 at depth 1, takes 20 + 1 = 21 bytes, which the
  // first read has already fetched.
  const size_t rest = static_cast<size_t>(record_size - kFirstReadBytes);
  if (std::fread(block + kFirstReadBytes, 1, rest, stream) != rest) {
    std::free(block);
    LogRefused(file, "cannot be read to its end");
    return nullptr;
  }
  std::memset(block + record_size, 0, ir::kSlackBytes);
  return reinterpret_cast<ImageRecord*>(block);
}

}  // namespace

// The base is cut after the extension is split off, so "LONGPICTURE.XYB" gives "LONGPICT.XYB" and
// "cat" gives "cat.xyb".
bool ImageFileName(const char* name, char* file, std::size_t file_bytes) {
  if (name == nullptr || file == nullptr) return false;
  const std::size_t length = std::strlen(name);
  const std::size_t extension_length = std::strlen(kImageExtension);
  const char* extension = kImageExtension;
  std::size_t base_length = length;
  if (EndsWithIgnoringCase(name, kImageExtension)) {
    base_length = length - extension_length;
    extension = name + base_length;  // kept as given: host names have case
  }
  if (base_length > static_cast<std::size_t>(kImageNameChars)) base_length = kImageNameChars;
  // The 1 is for the terminator; testing before the copies leaves the buffer untouched on failure.
  if (base_length + extension_length + 1 > file_bytes) return false;
  std::memcpy(file, name, base_length);
  std::memcpy(file + base_length, extension, extension_length + 1);
  return true;
}

ImageRecord* LoadImageFile(const char* name) {
  char file[kImageNameChars + sizeof kImageExtension];
  if (!ImageFileName(name, file, sizeof file)) return nullptr;
  std::FILE* stream = OpenDataFile(file, "rb");
  if (stream == nullptr) return nullptr;
  ImageRecord* image = ReadImage(stream, file);
  std::fclose(stream);
  return image;
}

int32_t SaveImage(const char* name, const char* directory) {
  // An empty list counts as an invalid call here, so kImageNotListed comes back only when other
  // images are listed.
  if (name == nullptr || gs.image_list.count == 0) return kImageInvalid;
  const int32_t index = FindNamed(gs.image_list, name);
  if (index < 0) return kImageNotListed;
  const ImageRecord* image = gs.image_list.entries[index].block;
  const int32_t size = RecordSizeOf(image);
  if (size < 0) return kImageInvalid;

  char path[kMaxPathBytes];
  if (!JoinDataPath(path, sizeof path, directory, kSaveDirectoryChars, name)) return kImageNoFile;
  // A path that ends in ".XYB" passes this test and keeps its own letter case.
  if (!EndsWithIgnoringCase(path, kImageExtension) &&
      AppendIfMissing(path, sizeof path, kImageExtension) != 0) {
    return kImageNoFile;
  }
  // An old file of that name survives a save that fails halfway.
  if (SaveFileWhole(path, image, static_cast<size_t>(size)) != SaveResult::saved) {
    return kImageNoFile;
  }
  const int32_t depth = ir::Depth(image);
  if (depth == 4 || depth == 8) {
    char palette_name[ir::kPaletteNameBytes];
    StoreName(palette_name, ir::PaletteNameField(image), ir::kPaletteNameBytes - 1);
    // The result is dropped on purpose: kImageDone speaks for the image file alone.
    if (palette_name[0] != '\0') SavePalette(palette_name, directory);
  }
  return kImageDone;
}

}  // namespace svga
