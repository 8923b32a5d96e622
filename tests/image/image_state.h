// Image tests start and end with no listed image, palette or conversion table, no current
// palette or table, no report log and an empty routine table, in a fresh directory on a
// virtual PC (palettes are found through its DOS).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/virtual_pc_fixture.h"
#include "svga/colour/conversion_list.h"
#include "svga/colour/palette_list.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/files/data_files.h"
#include "svga/image/image_list.h"

namespace svga_test {

inline void ResetImageState() {
  svga::UnloadImages(1);
  svga::UnloadPalettes(1);
  svga::ClearCurrentPalette();
  svga::FreeConversionTables();
  svga::gs.current_conversion = nullptr;
  svga::gs.routines = {};
  svga::gs.lib_flags = 0;
  svga::gs.color_bits = 0;
  std::memset(svga::gs.report_name, 0, sizeof svga::gs.report_name);
  svga::SetSearchDirectory(0, nullptr);
  svga::SetSearchDirectory(1, nullptr);
}

class ImageStateTest : public VirtualPcTest {
 protected:
  void SetUp() override {
    VirtualPcTest::SetUp();
    ResetImageState();
  }
  void TearDown() override {
    ResetImageState();
    VirtualPcTest::TearDown();
  }
};

// The record bytes of a listed or loaded image (ImageSize bytes).
std::vector<uint8_t> RecordBytes(const svga::ImageRecord* image);

}  // namespace svga_test
