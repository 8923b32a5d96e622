// Every colour test starts and ends with no listed palette, no current palette or
// conversion table and no search directories. A machine without DOS is attached, so a
// name that is not listed is simply not found.
#pragma once

#include <gtest/gtest.h>

#include "dac_recorder.h"
#include "svga/colour/palette_list.h"
#include "svga/core/graphics_state.h"
#include "svga/files/data_files.h"
#include "svga/modes/library_state.h"

namespace svga_test {

class PaletteStateTest : public testing::Test {
 protected:
  void SetUp() override {
    svga::AttachMachine(&machine_);
    svga::ResetLibraryState();
  }
  void TearDown() override {
    svga::ResetLibraryState();
    svga::AttachMachine(nullptr);
  }

  DacRecorder machine_;
};

}  // namespace svga_test
