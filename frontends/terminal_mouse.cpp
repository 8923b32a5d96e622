#include "frontends/terminal_mouse.h"

#include <algorithm>

namespace frontends {
namespace {

// Cells and button codes are small; longer digit runs are not a report.
constexpr int kMaxReportDigits = 5;

}  // namespace

SgrDecode DecodeSgrMouse(std::string_view bytes, TerminalMouseReport& report, size_t& used) {
  int values[3] = {};
  size_t at = 3;  // past ESC [ <
  for (int field = 0; field < 3; ++field) {
    const size_t digits_at = at;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
      if (int(at - digits_at) == kMaxReportDigits) {
        used = at;
        return SgrDecode::broken;
      }
      values[field] = values[field] * 10 + (bytes[at] - '0');
      ++at;
    }
    if (at >= bytes.size()) return SgrDecode::incomplete;
    const char next = bytes[at];
    const bool last = field == 2;
    const bool separator = last ? (next == 'M' || next == 'm') : next == ';';
    if (at == digits_at || !separator) {
      used = at;
      return SgrDecode::broken;
    }
    ++at;
    if (last) report.release = next == 'm';
  }
  report.code = values[0];
  report.column = values[1];
  report.row = values[2];
  used = at;
  return SgrDecode::report;
}

uint8_t ButtonsAfter(uint8_t held, const TerminalMouseReport& report) {
  if ((report.code & 64) != 0) return held;         // the wheel
  static constexpr uint8_t kBit[4] = {1, 4, 2, 0};  // left, middle, right, none
  const uint8_t button = kBit[report.code & 3];
  if ((report.code & 32) != 0) return button;  // a motion names the button held, if any
  if (report.release) return static_cast<uint8_t>(held & ~button);
  return static_cast<uint8_t>(held | button);
}

bool CellToFramePixel(const PictureGeometry& geometry, int column, int row, int& x, int& y) {
  const PictureSize& picture = geometry.picture;
  if (picture.width <= 0 || picture.height <= 0 || geometry.frame_width <= 0 ||
      geometry.frame_height <= 0) {
    return false;
  }
  // A cell is one picture pixel wide and two high: the middle of cell (c, r), counted
  // from 0, is at picture (c + 1/2, 2r + 1), scaled by frame / picture.
  const int64_t cell_column = std::clamp(column - 1, 0, picture.width - 1);
  const int64_t cell_row = std::clamp(row - 1, 0, (picture.height - 1) / 2);
  x = static_cast<int>((2 * cell_column + 1) * geometry.frame_width / (2 * picture.width));
  y = static_cast<int>(std::min<int64_t>(
      (2 * cell_row + 1) * geometry.frame_height / picture.height, geometry.frame_height - 1));
  return true;
}

}  // namespace frontends
