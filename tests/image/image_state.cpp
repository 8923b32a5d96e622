#include "image/image_state.h"

#include "svga/image/image_records.h"

namespace svga_test {

std::vector<uint8_t> RecordBytes(const svga::ImageRecord* image) {
  const int32_t size = svga::RecordSizeOf(image);
  const auto* bytes = svga::image_record::Bytes(image);
  return std::vector<uint8_t>(bytes, bytes + size);
}

}  // namespace svga_test
