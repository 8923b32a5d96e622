// ".sft" files: any bytes are either refused (nothing listed) or listed as a font whose
// every glyph, drawn by the clipped glyph routines at places all round a view and by the
// unclipped ones where the cell fits it, touches no pixel outside the view and reads
// nothing outside the block (the sanitizers watch the reads).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/data_file_input.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/svga256.h"
#include "svga/modes/library_state.h"
#include "svga/text/font_list.h"
#include "svga/text/font_widths.h"

namespace {

constexpr int32_t kWidth = 96;
constexpr int32_t kHeight = 64;
constexpr uint8_t kOutside = 0xEE;
const svga::Box kView{16, 12, 79, 51};

// The screen is a memory image whose pixels outside the view start at kOutside.
void UseScreen(std::vector<uint8_t>& pixels) {
  using svga::gs;
  gs.graph_on = 1;
  gs.color_bits = 8;
  gs.w_window = gs.r_window = pixels.data();
  gs.bpr = gs.logx = kWidth;
  gs.logy = kHeight;
  gs.bank_size = kWidth * kHeight;
  gs.w_win_start = gs.r_win_start = 0;
  gs.w_win_end = gs.r_win_end = gs.bank_size;
  gs.lib_flags |= svga::kLibDrawToImage;
  gs.viewx1 = kView.x1, gs.viewy1 = kView.y1, gs.viewx2 = kView.x2, gs.viewy2 = kView.y2;
  svga::InstallSvga256Routines();
}

bool InView(int32_t x, int32_t y) {
  return x >= kView.x1 && x <= kView.x2 && y >= kView.y1 && y <= kView.y2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::WriteDataFile("FUZZ.sft", data, size);
  const svga::Font* font = svga::GetFont("FUZZ");
  if (font == nullptr) {
    if (svga::gs.font_list.count != 0) std::abort();
    svga::ResetLibraryState();
    return 0;
  }
  if (font->width_table == nullptr) std::abort();
  std::vector<uint8_t> pixels(kWidth * kHeight, kOutside);
  UseScreen(pixels);
  const int32_t cell_width = font->cell_width, cell_height = font->cell_height;
  const uint32_t glyphs = std::min<uint32_t>(font->glyph_count, 64);
  for (uint32_t g = 0; g <= glyphs; ++g) {  // one past the last: no glyph
    if (g < font->glyph_count && font->width_table[g] > cell_width) std::abort();
    for (const auto& [x, y] :
         {std::pair{kView.x1 - 3, kView.y1 - 2}, std::pair{kView.x2 - 2, kView.y1 + 3},
          std::pair{kView.x1 + 4, kView.y2 - 1}, std::pair{-40, -30}}) {
      svga::gs.routines.drawGlyphClipped(x | (0x41 << 16), y | (2 << 16), g, font);
    }
    if (cell_width <= kView.x2 - kView.x1 && cell_height <= kView.y2 - kView.y1) {
      svga::gs.routines.drawGlyph(kView.x1 | (0x42 << 16), kView.y1 | (2 << 16), g, font);
    }
  }
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      if (!InView(x, y) && pixels[static_cast<size_t>(y) * kWidth + x] != kOutside) std::abort();
    }
  }
  svga::FontTextWidth(font, "width of a text");
  svga::ResetLibraryState();
  return 0;
}
