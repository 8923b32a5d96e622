/*
 * Serialises controller and mode descriptions into byte arrays at the fixed offsets of the VBE
 * layouts. Both builders start from a zeroed block, so fields they do not write read as zero, and
 * multi-byte values go through helpers that store the low byte first.
 */
#include "machine/vesa/info_blocks.h"

#include <span>

namespace vpc {
namespace {

// Does no bounds check: `at + 1` must lie within the block.
void PutWord(std::span<uint8_t> block, uint32_t at, uint16_t value) {
  block[at] = uint8_t(value);
  block[at + 1] = uint8_t(value >> 8);
}

// A far pointer F000:1234 is stored as 34h 12h 00h F0h, offset before segment as real-mode code
// loads it.
void PutDword(std::span<uint8_t> block, uint32_t at, uint32_t value) {
  PutWord(block, at, uint16_t(value));
  PutWord(block, at + 2, uint16_t(value >> 16));
}

}  // namespace

std::array<uint8_t, kVbe2BlockBytes> ControllerInfoBlock(const ControllerInfo& info) {
  std::array<uint8_t, kVbe2BlockBytes> block{};
  block[0] = 'V';
  block[1] = 'E';
  block[2] = 'S';
  block[3] = 'A';
  PutWord(block, 4, info.version);
  PutDword(block, 6, info.oem_string);
  PutDword(block, 10, info.capabilities);
  PutDword(block, 14, info.mode_list);
  PutWord(block, 18, info.total_memory_64k);
  // Without the flag, bytes 20 to 33 stay zero.
  if (info.vbe2_block) {
    PutWord(block, 20, info.oem_software_revision);
    PutDword(block, 22, info.vendor_name);
    PutDword(block, 26, info.product_name);
    PutDword(block, 30, info.product_revision);
  }
  return block;
}

std::array<uint8_t, kModeInfoBytes> ModeInfoBlock(const ModeInfo& info) {
  std::array<uint8_t, kModeInfoBytes> block{};
  // `info.mode` must be set, since its default is null and it is dereferenced unchecked.
  const VesaModeDefinition& mode = *info.mode;
  PutWord(block, 0, info.attributes);
  block[2] = info.windows.a_attributes;
  block[3] = info.windows.b_attributes;
  PutWord(block, 4, info.windows.granularity_kb);
  PutWord(block, 6, info.windows.size_kb);
  PutWord(block, 8, info.windows.a_segment);
  PutWord(block, 10, info.windows.b_segment);
  PutDword(block, 12, info.window_function);
  PutWord(block, 16, mode.bytes_per_line);
  PutWord(block, 18, mode.width);
  PutWord(block, 20, mode.height);
  block[22] = mode.character_width;
  block[23] = mode.character_height;
  block[24] = mode.planes;
  block[25] = mode.bits_per_pixel;
  block[26] = 1;  // NumberOfBanks: the packed and text modes are not banked by scan line
  block[27] = static_cast<uint8_t>(mode.memory_model);
  block[28] = 0;  // BankSize
  block[29] = info.image_pages;
  block[30] = 1;  // reserved, 1 since VBE 1.2
  // Bytes 31 to 39 stay zero in either form, and so does this field when the flag is clear.
  if (info.vbe2_fields) PutDword(block, 40, info.framebuffer_base);
  return block;
}

}  // namespace vpc
