// The display parameters the renderer reads: a small snapshot taken from the VGA core and
// the card, so the renderer never touches registers.
#pragma once

#include <array>
#include <cstdint>

namespace vpc {

enum class DisplayKind { text, packed_8bpp, unsupported };

// A blanked screen: SR01 bit 5 turns the screen off (black); with the attribute index's
// palette address source bit clear the attribute controller shows the overscan colour.
enum class Blanking { none, black, overscan };

// A text mode as the CRTC, sequencer and attribute controller define it. Character and
// attribute bytes alternate in video memory from `start_byte` on (planes 0 and 1 as the
// odd/even window shows them); glyphs are in plane 2 at `font_a`/`font_b`, 32 bytes per
// character.
struct TextDisplay {
  int columns = 0;
  int rows = 0;
  int cell_width = 9;         // SR01 bit 0: 8 or 9 dots
  int cell_height = 16;       // CR09 bits 0-4, plus one
  int scan_repeat = 1;        // CR09 bit 7 shows every scan line twice
  uint32_t font_a = 0;        // video-memory offsets of the maps SR03 selects (attribute bit 3 set)
  uint32_t font_b = 0;        // (attribute bit 3 clear)
  bool blink = true;          // AR10 bit 3: attribute bit 7 blinks instead of brightening
  bool line_graphics = true;  // AR10 bit 2: the 9th dot of C0h-DFh repeats the 8th
  int underline_row = 31;     // CR14 bits 0-4
  int cursor_start = 0;       // CR0A bits 0-4
  int cursor_end = 0;         // CR0B bits 0-4
  bool cursor_off = false;    // CR0A bit 5
  uint32_t cursor_byte = 0;   // CR0E/CR0F as a byte offset of its character
  // Vertical retraces since the machine started: the cursor blinks every 16 frames, the
  // characters every 32.
  uint64_t frame_count = 0;
  std::array<uint8_t, 16> palette{};  // AR00-AR0F
  uint8_t mode_control = 0;           // AR10
  uint8_t plane_enable = 0x0F;        // AR12
  uint8_t colour_select = 0;          // AR14
};

struct DisplaySnapshot {
  DisplayKind kind = DisplayKind::text;
  int width = 0;            // visible pixels per line
  int height = 0;           // visible pixel rows (scan lines / scan_repeat)
  uint32_t start_byte = 0;  // video-memory offset of the first displayed pixel
  uint32_t line_bytes = 0;  // bytes from one displayed row to the next
  // The display address wraps here (the video memory size, or less where the chip wraps
  // it sooner); 0 takes the video memory size.
  uint32_t wrap_bytes = 0;
  int pixel_panning = 0;  // pixels skipped at the left of each row
  // CRTC line compare in scan lines: after that scan line the display restarts at video
  // memory offset 0. Values at or past the last scan line mean no split.
  int line_compare = 1023;
  bool panning_compat = false;  // AR10 bit 5: rows below the split ignore the panning
  int scan_repeat = 1;          // scan lines per pixel row (2 in 320x200)
  Blanking blanking = Blanking::none;
  uint8_t overscan_index = 0;  // AR11, the DAC entry of the border
  uint8_t dac_mask = 0xFF;
  std::array<std::array<uint8_t, 3>, 256> dac{};  // 6-bit components
  TextDisplay text;                               // kind text: what the renderer draws
};

}  // namespace vpc
