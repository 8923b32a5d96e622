// Image tests: a virtual PC (palettes are found through its DOS) in a fresh directory, the
// library reset around each test, which frees the image, palette and conversion lists.
#pragma once

#include <cstdint>
#include <vector>

#include "display/virtual_pc_fixture.h"
#include "svga/colour/conversion_list.h"
#include "svga/colour/palette_list.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/core/image_record.h"
#include "svga/files/data_files.h"
#include "svga/image/image_list.h"

namespace svga_test {

class ImageStateTest : public VirtualPcTest {};

// The record bytes of a listed or loaded image (ImageSize bytes).
std::vector<uint8_t> RecordBytes(const svga::ImageRecord* image);

}  // namespace svga_test
