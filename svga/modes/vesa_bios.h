// The VESA BIOS Extension as InitGraphics, SetS8Mode and the mode services call it:
// interrupt 10h with AH = 4Fh through the real-mode interrupt service, blocks exchanged in
// the DOS transfer buffer, and the fields of the information blocks. The function numbers
// and answers are in svga/platform/video_interrupt.h.
#pragma once

#include <cstdint>

#include "svga/platform/registers.h"
#include "svga/platform/video_interrupt.h"

namespace svga::vesa_bios {

// Controller information block (4F00h) offsets.
inline constexpr int kInfoVersion = 4;
inline constexpr int kInfoOemString = 6;
inline constexpr int kInfoCapabilities = 10;
inline constexpr int kInfoModeList = 14;
inline constexpr int kInfoTotalMemory = 18;
inline constexpr int kInfoOemVendor = 22;
inline constexpr int kInfoOemProduct = 26;
inline constexpr int kInfoCopyBytes = 256;

inline constexpr uint32_t kCapabilityDac8Bit = 0x01;
inline constexpr uint32_t kCapabilityNotVga = 0x02;

// Mode attributes (4F01h offset 0).
inline constexpr uint16_t kModeSupported = 0x0001;
inline constexpr uint16_t kModeBiosText = 0x0004;
inline constexpr uint16_t kModeColour = 0x0008;
inline constexpr uint16_t kModeGraphics = 0x0010;
inline constexpr uint16_t kModeNoWindows = 0x0040;
inline constexpr uint16_t kModeLinearFramebuffer = 0x0080;
inline constexpr uint16_t kModeUsable = kModeSupported | kModeColour | kModeGraphics;

// Window attributes.
inline constexpr uint8_t kWindowExists = 0x01;
inline constexpr uint8_t kWindowReadable = 0x02;
inline constexpr uint8_t kWindowWritable = 0x04;
inline constexpr uint8_t kWindowReadWrite = kWindowReadable | kWindowWritable;

inline constexpr uint16_t kModeListEnd = 0xFFFF;

// The fields of a mode information block this library uses.
struct ModeInfo {
  uint16_t attributes = 0;
  uint8_t window_a_attributes = 0;
  uint8_t window_b_attributes = 0;
  uint16_t granularity_kb = 0;
  uint16_t window_size_kb = 0;
  uint16_t window_a_segment = 0;
  uint16_t window_b_segment = 0;
  uint16_t x_resolution = 0;
  uint16_t y_resolution = 0;
  uint8_t bits_per_pixel = 0;
  uint32_t physical_base = 0;
};

// Host address of the DOS transfer buffer (segment xfer_buf_seg, offset 0); null before
// InitGraphics allocated it or after CloseGraphics freed it.
uint8_t* TransferBuffer();

// Little-endian fields of a block in memory.
uint16_t WordAt(const uint8_t* block, int offset);
uint32_t DwordAt(const uint8_t* block, int offset);

// A mode information block as it lies in memory.
ModeInfo ParseModeInfo(const uint8_t* block);

// Reads through a real-mode far pointer (segment * 65536 + offset) the way real-mode code
// does: the offset wraps within its 64 KB segment, so no read leaves the first megabyte
// and the 64 KB above it, whatever the BIOS put into the pointer.
uint8_t FarByte(uint32_t far_pointer, uint32_t index);
uint16_t FarWord(uint32_t far_pointer, uint32_t index);
// Copies at most `max_chars` characters of the text at the pointer and terminates it.
void CopyFarText(char* dest, uint32_t far_pointer, int max_chars);

// Interrupt 10h with `regs`; AX comes back as the result.
int Call(RealModeRegs& regs);
// Interrupt 10h with ES = the transfer buffer's segment and DI = 0.
int CallWithTransferBuffer(RealModeRegs& regs);

// 4F01h for `mode` into the transfer buffer. The buffer's first 256 bytes are cleared
// first, so a BIOS that answers without filling the block leaves an unusable mode behind
// rather than the previous block. AX is the result.
int QueryModeInfo(int32_t mode);

// 4F02h with BX = bits. AX is the result.
int SetMode(uint16_t mode_bits);

}  // namespace svga::vesa_bios
