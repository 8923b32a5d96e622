// What every picture importer must leave behind: a listed picture of a known depth within
// an image record's limits, with its palette at 4 and 8 bits, or nothing listed and an
// importer result; then the library is reset for the next input.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "svga/import.h"
#include "svga/svga.h"

namespace fuzzing {

inline void CheckImported(int32_t result) {
  namespace ir = svga::image_record;
  if (result == svga::kPictureDone) {
    if (svga::gs.image_list.count != 1) std::abort();
    const svga::ImageRecord* image = svga::GetImage("FUZZ");
    if (image == nullptr || svga::IsImageDepth(ir::Depth(image)) == 0) std::abort();
    if (ir::WidthMinusOne(image) < 0 || ir::HeightMinusOne(image) < 0) std::abort();
    const int32_t depth = ir::Depth(image);
    const bool paletted = depth == 4 || depth == 8;
    if (svga::gs.palette_list.count != (paletted ? 1 : 0)) std::abort();
    if (paletted && svga::GetPalette(ir::PaletteNameField(image)) == nullptr) std::abort();
  } else {
    if (result < svga::kPictureNoFile || result > svga::kPictureNameTaken) std::abort();
    if (svga::gs.image_list.count != 0 || svga::gs.palette_list.count != 0) std::abort();
  }
  svga::ResetLibraryState();
}

}  // namespace fuzzing
