#include "machine/render/renderer.h"

#include <cstddef>
#include <limits>

#include "machine/render/text_renderer.h"

namespace vpc {

namespace {

// Larger pictures than this come only from nonsense register values; they are refused
// rather than allocated.
constexpr int kMaxDimension = 4096;

std::array<uint8_t, 3> DacColour(const DisplaySnapshot& display, uint8_t pixel) {
  const std::array<uint8_t, 3>& entry = display.dac[pixel & display.dac_mask];
  return {DacComponentTo8Bit(entry[0]), DacComponentTo8Bit(entry[1]), DacComponentTo8Bit(entry[2])};
}

bool AllocateFrame(Frame& frame, int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
    return false;
  }
  const size_t pixels = size_t(width) * size_t(height);
  if (pixels > std::numeric_limits<size_t>::max() / 3) return false;
  frame.width = width;
  frame.height = height;
  frame.rgb.assign(pixels * 3, 0);
  return true;
}

void Fill(Frame& frame, std::array<uint8_t, 3> colour) {
  for (size_t at = 0; at + 2 < frame.rgb.size(); at += 3) {
    frame.rgb[at] = colour[0];
    frame.rgb[at + 1] = colour[1];
    frame.rgb[at + 2] = colour[2];
  }
}

// One pixel row of a packed 8-bit mode from `row_start` on, skipping `panning` pixels;
// every byte address wraps where the CRTC's address counter does: at the end of video
// memory, or sooner on a chip that wraps the display (`wrap_bytes`).
void RenderRow(const DisplaySnapshot& display, std::span<const uint8_t> video_memory,
               uint64_t row_start, int panning, uint8_t* out) {
  uint64_t size = video_memory.size();
  if (display.wrap_bytes != 0 && display.wrap_bytes < size) size = display.wrap_bytes;
  uint64_t address = (row_start + uint64_t(panning)) % size;
  for (int x = 0; x < display.width; ++x) {
    const std::array<uint8_t, 3> colour = DacColour(display, video_memory[address]);
    out[0] = colour[0];
    out[1] = colour[1];
    out[2] = colour[2];
    out += 3;
    if (++address == size) address = 0;
  }
}

void RenderPacked(const DisplaySnapshot& display, std::span<const uint8_t> video_memory,
                  Frame& frame) {
  const int repeat = display.scan_repeat > 0 ? display.scan_repeat : 1;
  for (int row = 0; row < frame.height; ++row) {
    // The row shows its first scan line. Up to and including the line compare scan line
    // the picture runs from the start address; after it the CRTC starts again at offset 0.
    const int64_t scan_line = int64_t(row) * repeat;
    uint64_t row_start = 0;
    int panning = display.pixel_panning;
    if (display.line_compare < 0 || scan_line <= display.line_compare) {
      row_start = display.start_byte + uint64_t(scan_line / repeat) * display.line_bytes;
    } else {
      const int64_t split_row = (scan_line - display.line_compare - 1) / repeat;
      row_start = uint64_t(split_row) * display.line_bytes;
      if (display.panning_compat) panning = 0;
    }
    RenderRow(display, video_memory, row_start, panning, &frame.rgb[size_t(row) * frame.width * 3]);
  }
}

}  // namespace

uint8_t DacComponentTo8Bit(uint8_t component) {
  // Replicating the top bits spreads 0-63 over the whole 0-255 range: 0 stays black and
  // 63 gives full intensity.
  const uint8_t value = component & 0x3F;
  return uint8_t((value << 2) | (value >> 4));
}

Frame RenderFrame(const DisplaySnapshot& display, std::span<const uint8_t> video_memory) {
  Frame frame;
  frame.graphics = display.kind != DisplayKind::text;
  if (!AllocateFrame(frame, display.width, display.height)) return frame;
  switch (display.blanking) {
    case Blanking::black: return frame;
    case Blanking::overscan: Fill(frame, DacColour(display, display.overscan_index)); return frame;
    case Blanking::none: break;
  }
  if (display.kind == DisplayKind::text) {
    RenderText(display, video_memory, frame);
    return frame;
  }
  if (display.kind != DisplayKind::packed_8bpp || video_memory.empty()) return frame;
  RenderPacked(display, video_memory, frame);
  return frame;
}

}  // namespace vpc
