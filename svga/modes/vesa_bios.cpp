/*
 * Issues video BIOS calls through the real-mode interrupt service and decodes the memory they
 * answer in. A mode query leaves its block in the DOS transfer buffer, so a caller reads it
 * through TransferBuffer and ParseModeInfo before the next call reuses that memory. Both the
 * buffer's address and the far-pointer reads take gs.xfer_buf_base as the host address of
 * real-mode address 0.
 */
#include "svga/modes/vesa_bios.h"

#include <cstring>

#include "svga/core/graphics_state.h"
#include "svga/platform/real_mode.h"

namespace svga::vesa_bios {

uint8_t* TransferBuffer() {
  if (gs.xfer_buf_seg == 0 || gs.xfer_buf_base == 0) return nullptr;
  return reinterpret_cast<uint8_t*>(gs.xfer_buf_base + uintptr_t{gs.xfer_buf_seg} * 16);
}

uint16_t WordAt(const uint8_t* block, int offset) {
  return static_cast<uint16_t>(block[offset] | (block[offset + 1] << 8));
}

uint32_t DwordAt(const uint8_t* block, int offset) {
  return uint32_t{WordAt(block, offset)} | (uint32_t{WordAt(block, offset + 2)} << 16);
}

ModeInfo ParseModeInfo(const uint8_t* block) {
  ModeInfo info;
  info.attributes = WordAt(block, 0);
  info.window_a_attributes = block[2];
  info.window_b_attributes = block[3];
  info.granularity_kb = WordAt(block, 4);
  info.window_size_kb = WordAt(block, 6);
  info.window_a_segment = WordAt(block, 8);
  info.window_b_segment = WordAt(block, 10);
  info.x_resolution = WordAt(block, 18);
  info.y_resolution = WordAt(block, 20);
  info.bits_per_pixel = block[25];
  info.physical_base = DwordAt(block, 40);
  return info;
}

uint8_t FarByte(uint32_t far_pointer, uint32_t index) {
  const uint32_t segment = far_pointer >> 16;
  // The mask wraps the sum: for pointer 0xC000FFFF, index 1 gives offset 0 and reads linear
  // 0xC0000, not 0xD0000.
  const uint32_t offset = ((far_pointer & 0xFFFF) + index) & 0xFFFF;
  const auto* base = reinterpret_cast<const uint8_t*>(gs.xfer_buf_base);
  return base[segment * 16 + offset];
}

uint16_t FarWord(uint32_t far_pointer, uint32_t index) {
  return static_cast<uint16_t>(FarByte(far_pointer, index) |
                               (FarByte(far_pointer, index + 1) << 8));
}

// `dest` needs max_chars + 1 bytes, because the terminator follows the last character copied. A
// zero pointer is not followed and yields an empty text.
void CopyFarText(char* dest, uint32_t far_pointer, int max_chars) {
  int length = 0;
  if (far_pointer != 0) {
    for (; length < max_chars; ++length) {
      const uint8_t c = FarByte(far_pointer, static_cast<uint32_t>(length));
      if (c == 0) break;
      dest[length] = static_cast<char>(c);
    }
  }
  dest[length] = '\0';
}

int Call(RealModeRegs& regs) { return RealModeInt(kVideoInterrupt, regs, regs); }

int CallWithTransferBuffer(RealModeRegs& regs) {
  regs.di = 0;
  SegmentRegs sregs;
  sregs.es = gs.xfer_buf_seg;
  return RealModeIntSeg(kVideoInterrupt, regs, regs, sregs);
}

int QueryModeInfo(int32_t mode) {
  uint8_t* buffer = TransferBuffer();
  // Without a buffer no interrupt is issued, and the 0 returned differs from the 004Fh a VESA BIOS
  // answers on success.
  if (buffer == nullptr) return 0;
  std::memset(buffer, 0, kInfoCopyBytes);
  RealModeRegs regs;
  regs.ax = kModeInfo;
  regs.cx = static_cast<uint16_t>(mode);
  return CallWithTransferBuffer(regs);
}

int SetMode(uint16_t mode_bits) {
  RealModeRegs regs;
  regs.ax = kSetMode;
  regs.bx = mode_bits;
  return Call(regs);
}

}  // namespace svga::vesa_bios
