// Conversion-table tests: the palette tests' state (the library reset around each test,
// which frees the conversion list too) in a fresh current directory.
#pragma once

#include "display/temp_directory.h"
#include "palette_state.h"

namespace svga_test {

class ConversionStateTest : public PaletteStateTest {
 protected:
  TempDirectory directory_;
};

}  // namespace svga_test
