// Every colour test starts and ends with no listed palette, no current palette or
// conversion table and no search directories. A machine without DOS is attached, so a
// name that is not listed is simply not found.
#pragma once

#include <gtest/gtest.h>

#include "dac_recorder.h"
#include "svga/colour/palette_list.h"
#include "svga/core/graphics_state.h"
#include "svga/files/data_files.h"

namespace svga_test {

inline void ResetPaletteState() {
  svga::UnloadPalettes(1);
  svga::ClearCurrentPalette();
  svga::gs.current_conversion = nullptr;
  svga::SetSearchDirectory(0, nullptr);
  svga::SetSearchDirectory(1, nullptr);
}

class PaletteStateTest : public testing::Test {
 protected:
  void SetUp() override {
    svga::AttachMachine(&machine_);
    ResetPaletteState();
  }
  void TearDown() override {
    ResetPaletteState();
    svga::AttachMachine(nullptr);
  }

  DacRecorder machine_;
};

}  // namespace svga_test
