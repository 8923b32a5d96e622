// What the CRTC, the sequencer, the attribute controller and the DAC tell the renderer.
#include "machine/vga/vga_core.h"

#include "machine/vga/character_generator.h"
#include "machine/vga/vga_registers.h"

namespace vpc {

namespace {

// Bytes of video memory (in the linear layout of the 256-colour modes) per CRTC address
// unit: doubleword mode counts four bytes, word mode two, byte mode one.
uint32_t AddressUnitBytes(uint8_t underline_location, uint8_t mode_control) {
  if (underline_location & vga::kDoublewordMode) return 4;
  if (!(mode_control & vga::kByteMode)) return 2;
  return 1;
}

}  // namespace

void VgaCore::fillTextDisplay(DisplaySnapshot& display, int lines) const {
  using namespace vga;
  TextDisplay& text = display.text;
  const uint8_t max_scan = crtc_[kCrMaximumScanLine];
  text.columns = int(crtc_[kCrHorizontalDisplayEnd]) + 1;
  text.cell_width = (sequencer_[kSrClockingMode] & kEightDotCharacters) ? 8 : 9;
  text.cell_height = (max_scan & 0x1F) + 1;
  text.scan_repeat = (max_scan & kScanDoubling) ? 2 : 1;
  const int row_lines = text.cell_height * text.scan_repeat;
  text.rows = (lines + row_lines - 1) / row_lines;
  display.width = text.columns * text.cell_width;
  display.height = lines;
  display.scan_repeat = 1;
  const uint8_t map_select = sequencer_[kSrCharacterMap];
  text.font_a = kPlane2Offset + CharacterMapOffset(CharacterMapA(map_select));
  text.font_b = kPlane2Offset + CharacterMapOffset(CharacterMapB(map_select));
  const uint8_t mode_control = attribute_[kArModeControl];
  text.mode_control = mode_control;
  text.blink = mode_control & kBlinkEnable;
  text.line_graphics = mode_control & kLineGraphics;
  text.underline_row = crtc_[kCrUnderlineLocation] & 0x1F;
  text.cursor_start = crtc_[kCrCursorStart] & 0x1F;
  text.cursor_end = crtc_[kCrCursorEnd] & 0x1F;
  text.cursor_off = crtc_[kCrCursorStart] & kCursorOff;
  // The cursor location counts characters, like the start address: two bytes each.
  text.cursor_byte =
      ((uint32_t(crtc_[kCrCursorLocationHigh]) << 8) | crtc_[kCrCursorLocationLow]) * 2;
  const FrameTiming frame = timing();
  text.frame_count = frame.frame_ticks != 0 ? clock_.ticks() / frame.frame_ticks : 0;
  for (size_t i = 0; i < text.palette.size(); ++i) text.palette[i] = attribute_[i];
  text.plane_enable = attribute_[kArColourPlaneEnable] & 0x0F;
  text.colour_select = attribute_[kArColourSelect] & 0x0F;
}

uint32_t VgaCore::startAddress() const {
  const uint32_t standard =
      (uint32_t(crtc_[vga::kCrStartAddressHigh]) << 8) | crtc_[vga::kCrStartAddressLow];
  return standard + card_.displayExtensions().start_address_high;
}

uint32_t VgaCore::lineOffset() const {
  return crtc_[vga::kCrOffset] + card_.displayExtensions().offset_high;
}

DisplaySnapshot VgaCore::snapshot() const {
  using namespace vga;
  const DisplayExtensions extensions = card_.displayExtensions();
  DisplaySnapshot display;

  const uint8_t mode_control = attribute_[kArModeControl];
  const bool vga_256 = (graphics_[kGrMode] & kShift256) && (mode_control & kEightBitColour);
  if (extensions.direct_colour_dac && (extensions.packed_pixel_8bpp || vga_256)) {
    display.kind = DisplayKind::unsupported;  // 15-, 16- and 24-bit pixels are not shown
  } else if (extensions.packed_pixel_8bpp || vga_256) {
    display.kind = DisplayKind::packed_8bpp;
  } else if (mode_control & kGraphicsMode) {
    display.kind = DisplayKind::unsupported;  // planar and CGA-style graphics are not shown
  } else {
    display.kind = DisplayKind::text;
  }

  // The VGA's own 256-colour mode spends two dots on each pixel; a chip's packed-pixel
  // mode shows one pixel per dot.
  const bool one_pixel_per_dot = extensions.packed_pixel_8bpp;
  const int dots = (int(crtc_[kCrHorizontalDisplayEnd]) + 1) * 8;
  display.width = one_pixel_per_dot ? dots : dots / 2;

  const uint8_t overflow = crtc_[kCrOverflow];
  const uint8_t max_scan = crtc_[kCrMaximumScanLine];
  const uint32_t display_end =
      (crtc_[kCrVerticalDisplayEnd] | ((overflow & 0x02) << 7) | ((overflow & 0x40) << 3)) +
      extensions.vertical_display_end_high;
  display.scan_repeat = ((max_scan & 0x1F) + 1) * ((max_scan & kScanDoubling) ? 2 : 1);
  display.height = int((display_end + 1) / uint32_t(display.scan_repeat));

  // The products are taken in 64 bits and brought below the memory size, where the
  // CRTC's address counter wraps too.
  const uint64_t unit = AddressUnitBytes(crtc_[kCrUnderlineLocation], crtc_[kCrModeControl]);
  uint64_t memory_size = videoMemorySize();
  if (extensions.address_wrap_bytes != 0 && extensions.address_wrap_bytes < memory_size) {
    memory_size = extensions.address_wrap_bytes;
  }
  display.wrap_bytes = uint32_t(memory_size);
  const uint64_t start_unit = extensions.start_unit_bytes != 0 ? extensions.start_unit_bytes : unit;
  const uint64_t start_byte = uint64_t(startAddress()) * start_unit;
  const uint64_t line_bytes = uint64_t(lineOffset()) * 2 * unit;
  display.start_byte = uint32_t(memory_size ? start_byte % memory_size : 0);
  display.line_bytes = uint32_t(memory_size ? line_bytes % memory_size : 0);

  const uint8_t panning = attribute_[kArHorizontalPanning];
  display.pixel_panning = one_pixel_per_dot ? (panning & 0x07) : ((panning >> 1) & 0x03);

  const uint32_t line_compare = crtc_[kCrLineCompare] | ((overflow & kLineCompareBit8) << 4) |
                                ((max_scan & kLineCompareBit9) << 3);
  display.line_compare = int(line_compare + extensions.line_compare_high);
  display.panning_compat = mode_control & kPanningCompatibility;

  if (sequencer_[kSrClockingMode] & kScreenOff) {
    display.blanking = Blanking::black;
  } else if (!(attribute_index_ & kPaletteAddressSource)) {
    display.blanking = Blanking::overscan;
  }
  display.overscan_index = attribute_[kArOverscanColour];

  display.dac_mask = dac_.readMask();
  display.dac = dac_.palette();
  if (display.kind == DisplayKind::text) fillTextDisplay(display, int(display_end + 1));
  return display;
}

}  // namespace vpc
