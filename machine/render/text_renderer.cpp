/*
 * Draws a text screen into a frame whose pixels are already allocated, and keeps no state between
 * calls. RenderText first settles what holds for the whole picture: the sixteen colours as RGB,
 * and the cursor and blink phases from the frame count. Then, for each pixel row and column, it
 * works out the cell's address and lets CellLine turn character, attribute and glyph byte into
 * dots and two colour numbers, which select the RGB values written out.
 */
#include "machine/render/text_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "machine/render/renderer.h"

namespace vpc {
namespace {

constexpr uint32_t kGlyphStride = 32;
// Planes 0 and 1 together: the CRTC's character addresses wrap inside them.
constexpr uint64_t kTextBytes = 0x20000;
// AR10 bit 7: AR14 bits 0-1 replace palette bits 4-5.
constexpr uint8_t kPaletteBits54Select = 0x80;

// `memory` must not be empty, as the modulo would divide by zero; RenderText returns early in that
// case.
uint8_t ReadWrapped(std::span<const uint8_t> memory, uint64_t offset) {
  return memory[size_t(offset % memory.size())];
}

struct Cell {
  uint8_t dots = 0;  // the 8 dots of this scan line, bit 7 first
  bool ninth = false;
  uint8_t foreground = 0;
  uint8_t background = 0;
};

Cell CellLine(const DisplaySnapshot& display, std::span<const uint8_t> memory, uint64_t address,
              int glyph_row, bool cursor_on, bool blink_on) {
  const TextDisplay& text = display.text;
  const uint8_t character = ReadWrapped(memory, address);
  const uint8_t attribute = ReadWrapped(memory, address + 1);
  Cell cell;
  cell.foreground = attribute & 0x0F;
  cell.background = attribute >> 4;
  // With blinking on, bit 7 is no colour bit: attribute 9Eh gives background 1, with blinking off
  // background 9.
  if (text.blink) cell.background &= 0x07;
  const uint32_t font = (attribute & 0x08) ? text.font_a : text.font_b;
  if (glyph_row < int(kGlyphStride)) {
    cell.dots =
        ReadWrapped(memory, uint64_t(font) + character * kGlyphStride + uint32_t(glyph_row));
  }
  // Underline: foreground 1 on background 0 (bit 3 and 7 aside), at the CR14 scan line.
  if ((attribute & 0x77) == 0x01 && glyph_row == text.underline_row) cell.dots = 0xFF;
  // The order matters: a hidden blink phase also removes the underline set above, while the cursor
  // set below still shows over a hidden character.
  if (text.blink && (attribute & 0x80) && !blink_on) cell.dots = 0;
  if (cursor_on && glyph_row >= text.cursor_start && glyph_row <= text.cursor_end) {
    cell.dots = 0xFF;
  }
  const bool line_character = character >= 0xC0 && character <= 0xDF;
  cell.ninth = text.line_graphics && line_character && (cell.dots & 0x01);
  return cell;
}

}  // namespace

bool CursorVisible(uint64_t frame_count) { return (frame_count & 8) == 0; }
bool BlinkingCharactersVisible(uint64_t frame_count) { return (frame_count & 16) == 0; }

uint8_t TextColourIndex(const TextDisplay& text, uint8_t attribute_colour) {
  const uint8_t entry = text.palette[attribute_colour & text.plane_enable & 0x0F] & 0x3F;
  uint8_t index = entry;
  if (text.mode_control & kPaletteBits54Select) {
    // With entry 14h and colour select 0Eh this gives 24h, and the return below adds C0h for E4h.
    index = uint8_t((entry & 0x0F) | ((text.colour_select & 0x03) << 4));
  }
  return uint8_t(index | ((text.colour_select & 0x0C) << 4));
}

void RenderText(const DisplaySnapshot& display, std::span<const uint8_t> video_memory,
                Frame& frame) {
  const TextDisplay& text = display.text;
  if (video_memory.empty() || text.cell_height <= 0 || text.scan_repeat <= 0) return;
  std::array<std::array<uint8_t, 3>, 16> colours;
  for (uint8_t colour = 0; colour < 16; ++colour) {
    const std::array<uint8_t, 3>& entry =
        display.dac[TextColourIndex(text, colour) & display.dac_mask];
    colours[colour] = {DacComponentTo8Bit(entry[0]), DacComponentTo8Bit(entry[1]),
                       DacComponentTo8Bit(entry[2])};
  }
  const bool cursor_phase =
      !text.cursor_off && CursorVisible(text.frame_count) && text.cursor_start <= text.cursor_end;
  const bool blink_on = BlinkingCharactersVisible(text.frame_count);
  // Only character addresses wrap here; CellLine's glyph reads wrap at the full memory size, so
  // fonts beyond the text planes stay reachable.
  const uint64_t wrap = std::min<uint64_t>(kTextBytes, video_memory.size());
  for (int y = 0; y < frame.height; ++y) {
    const int line = y / text.scan_repeat;
    const int row = line / text.cell_height;
    const int glyph_row = line % text.cell_height;
    uint8_t* out = &frame.rgb[size_t(y) * size_t(frame.width) * 3];
    for (int column = 0; column < text.columns; ++column) {
      const uint64_t address = (uint64_t(display.start_byte) + uint64_t(row) * display.line_bytes +
                                uint64_t(column) * 2) %
                               wrap;
      const bool cursor_here = cursor_phase && address == text.cursor_byte % wrap;
      const Cell cell = CellLine(display, video_memory, address, glyph_row, cursor_here, blink_on);
      for (int dot = 0; dot < text.cell_width; ++dot) {
        const bool set = dot < 8 ? ((cell.dots >> (7 - dot)) & 1) : cell.ninth;
        const std::array<uint8_t, 3>& colour = colours[set ? cell.foreground : cell.background];
        const int x = column * text.cell_width + dot;
        // Columns past the frame's width are cut off, since writing on would spill into the next
        // row or past the buffer.
        if (x >= frame.width) break;
        out[size_t(x) * 3] = colour[0];
        out[size_t(x) * 3 + 1] = colour[1];
        out[size_t(x) * 3 + 2] = colour[2];
      }
    }
  }
}

}  // namespace vpc
