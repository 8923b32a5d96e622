// The two information blocks of the VESA BIOS in their VBE layouts: the controller
// information of 4F00h and the mode information of 4F01h, built as bytes.
#pragma once

#include <array>
#include <cstdint>

#include "machine/cards/vesa_personality.h"
#include "machine/vesa/vesa_modes.h"

namespace vpc {

inline constexpr uint32_t kVbe1BlockBytes = 256;
inline constexpr uint32_t kVbe2BlockBytes = 512;
inline constexpr uint32_t kModeInfoBytes = 256;

// Real-mode far pointers as the blocks hold them: offset in the low word, segment in the
// high word.
inline constexpr uint32_t FarPointer(uint16_t segment, uint16_t offset) {
  return (uint32_t{segment} << 16) | offset;
}

struct ControllerInfo {
  uint16_t version = 0;
  uint32_t capabilities = 0;
  uint32_t oem_string = 0;
  uint32_t mode_list = 0;
  uint16_t total_memory_64k = 0;
  // The VBE 2.0 part, written only when a 2.0 BIOS was asked with "VBE2".
  bool vbe2_block = false;
  uint16_t oem_software_revision = 0;
  uint32_t vendor_name = 0;
  uint32_t product_name = 0;
  uint32_t product_revision = 0;
};

// The whole block: 512 bytes for the VBE 2.0 form, of which only the first 256 are handed
// out in the 1.x form (`ControllerInfoBytes`).
std::array<uint8_t, kVbe2BlockBytes> ControllerInfoBlock(const ControllerInfo& info);
inline uint32_t ControllerInfoBytes(const ControllerInfo& info) {
  return info.vbe2_block ? kVbe2BlockBytes : kVbe1BlockBytes;
}

struct ModeInfo {
  const VesaModeDefinition* mode = nullptr;
  uint16_t attributes = 0;
  VesaWindowLayout windows;
  uint32_t window_function = 0;
  uint8_t image_pages = 0;        // NumberOfImagePages: screens that fit, less one
  uint32_t framebuffer_base = 0;  // PhysBasePtr (VBE 2.0 fields)
  bool vbe2_fields = false;
};

// ModeAttributes bits.
inline constexpr uint16_t kModeSupported = 0x0001;
inline constexpr uint16_t kModeExtendedInfo = 0x0002;  // always set since VBE 1.2
inline constexpr uint16_t kModeColour = 0x0008;
inline constexpr uint16_t kModeGraphics = 0x0010;
inline constexpr uint16_t kModeLinearFramebuffer = 0x0080;

std::array<uint8_t, kModeInfoBytes> ModeInfoBlock(const ModeInfo& info);

}  // namespace vpc
