// BMP pictures: any file is either listed as one image of 8 or 24 bits whose rows all lay
// inside the file (with its palette listed beside it at 8 bits), or refused with an
// importer result and nothing listed at all. The file is read into a block of exactly its
// size, so a read past it is a sanitizer fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/data_file_input.h"
#include "fuzz/picture_checks.h"
#include "svga/import.h"
#include "svga/svga.h"

namespace ir = svga::image_record;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::WriteDataFile("FUZZ.bmp", data, size);
  const int32_t result = svga::ImportBmp("FUZZ", 0);
  if (result == svga::kPictureDone) {
    const svga::ImageRecord* image = svga::GetImage("FUZZ");
    const int32_t depth = image != nullptr ? ir::Depth(image) : 0;
    if (depth != 8 && depth != 24) std::abort();
    uint32_t offset = 0;
    std::memcpy(&offset, data + 10, sizeof offset);  // little-endian host
    const uint64_t stride = (uint64_t(ir::Width(image)) * depth + 31) / 32 * 4;
    if (uint64_t{offset} + stride * uint64_t(ir::Height(image)) > size) std::abort();
  }
  fuzzing::CheckImported(result);
  return 0;
}
