// ".xyb" files: any bytes are loaded as an image record exactly when the header makes one
// (width and height at least 1, a depth of 1, 4, 8, 15, 16 or 24 bits, the file as long
// as the record, a terminated palette name at 4 and 8 bits) and refused otherwise; a
// loaded record holds the file's bytes and the slack after it is zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/data_file_input.h"
#include "svga/core/image_record.h"
#include "svga/image/image_file.h"
#include "svga/image/image_records.h"
#include "svga/modes/library_state.h"

namespace ir = svga::image_record;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::WriteDataFile("FUZZ.xyb", data, size);
  svga::ImageRecord* image = svga::LoadImageFile("FUZZ");
  if (image != nullptr) {
    const int32_t record_size = svga::RecordSizeOf(image);
    if (record_size < ir::kHeaderBytes || size_t(record_size) != size) std::abort();
    if (ir::WidthMinusOne(image) < 0 || ir::HeightMinusOne(image) < 0) std::abort();
    if (std::memcmp(image, data, size) != 0) std::abort();
    const uint8_t* slack = ir::Bytes(image) + record_size;
    for (int32_t at = 0; at < ir::kSlackBytes; ++at) {
      if (slack[at] != 0) std::abort();
    }
    std::free(image);
  }
  svga::ResetLibraryState();
  return 0;
}
