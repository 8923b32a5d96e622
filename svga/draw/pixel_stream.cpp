#include "svga/draw/pixel_stream.h"

#include "svga/banking/bank_tracking.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/colour_index.h"

namespace svga {

int32_t beginPixelRow(int32_t x, int32_t y, int32_t width) {
  gs.stream_x = x;
  gs.stream_y = y;
  gs.stream_width = width;
  gs.stream_end_x = x + width;
  const int32_t offset = y * gs.bpr + x + gs.page_origin;
  mapWriteAddr(offset);
  gs.stream_ofs = offset - gs.w_win_start;
  return gs.w_win_start;
}

void putNextPixel(PackedRGB colour, int32_t step) {
  const bool in_view = gs.viewx1 <= gs.stream_x && gs.stream_x <= gs.viewx2 &&
                       gs.viewy1 <= gs.stream_y && gs.stream_y <= gs.viewy2;
  // A window that cannot move (a memory image) holds only its own bytes: a stream that
  // leaves it writes nothing rather than past the image.
  if (in_view && gs.current_conversion != nullptr && gs.stream_ofs >= 0 &&
      gs.stream_ofs < gs.bank_size) {
    gs.w_window[gs.stream_ofs] = ConvertedIndex(ConversionCell(colour));
  }
  gs.stream_x += step;
  gs.stream_ofs += step;
  if (gs.stream_x >= gs.stream_end_x) {
    gs.stream_x -= gs.stream_width;
    gs.stream_ofs += gs.bpr - gs.stream_width;
    gs.stream_y += 1;
  }
  if (gs.stream_ofs >= gs.bank_size) {
    nextWriteWindow();
    gs.stream_ofs -= gs.bank_size;
  } else if (gs.stream_ofs < 0) {
    prevWriteWindow();
    gs.stream_ofs += gs.bank_size;
  }
}

}  // namespace svga
