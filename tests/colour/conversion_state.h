// Conversion-table tests start and end with no listed table, no current table, no palette
// and no report log, in a fresh current directory.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "display/temp_directory.h"
#include "palette_state.h"
#include "svga/colour/conversion_list.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"

namespace svga_test {

class ConversionStateTest : public PaletteStateTest {
 protected:
  void SetUp() override {
    PaletteStateTest::SetUp();
    svga::FreeConversionTables();
    svga::gs.current_conversion = nullptr;
  }
  void TearDown() override {
    svga::FreeConversionTables();
    svga::gs.lib_flags &= ~svga::kLibReportLog;
    std::memset(svga::gs.report_name, 0, sizeof svga::gs.report_name);
    PaletteStateTest::TearDown();
  }

  TempDirectory directory_;
};

}  // namespace svga_test
