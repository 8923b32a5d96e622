// What a card's VESA BIOS answers, as data, and the mode description the VESA BIOS hands
// the card when it sets a mode.
//
// The VESA BIOS (machine/vesa) is one implementation for every card. A card that had a
// VESA BIOS describes it with a `VesaPersonality` (Card::vesaPersonality) and lets the
// BIOS program it through the internal setters declared on Card (programMode,
// setWindowBank, setDisplayStart, setLineOffset, ...). docs/vesa-bios.md says how a chip
// provides both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vpc {

// The two windows of function 4F05h (BL = 0 window A, 1 window B).
enum class VesaWindow : uint8_t { a = 0, b = 1 };

// WinAAttributes / WinBAttributes bits of the mode information block.
inline constexpr uint8_t kWindowExists = 0x01;
inline constexpr uint8_t kWindowReadable = 0x02;
inline constexpr uint8_t kWindowWritable = 0x04;
inline constexpr uint8_t kWindowReadWrite = kWindowExists | kWindowReadable | kWindowWritable;

// How the BIOS describes its windows (the same for every banked mode, as on the BIOSes of
// the period).
struct VesaWindowLayout {
  uint8_t a_attributes = kWindowReadWrite;
  uint8_t b_attributes = 0;
  uint16_t granularity_kb = 64;  // bank numbers of 4F05h count in these units
  uint16_t size_kb = 64;
  uint16_t a_segment = 0xA000;
  uint16_t b_segment = 0x0000;
};

// One mode of the BIOS's mode list: the VESA number (100h-107h, or a standard VGA mode
// such as 03h or 13h) and the byte the BIOS keeps at 40:49h while the mode is on (the
// chip's internal mode number, as the vendor BIOS numbered it).
struct VesaModeEntry {
  uint16_t number = 0;
  uint8_t bios_mode = 0;
};

// The numbers a vendor BIOS gives its 256-colour modes (VESA 100h, 101h, 103h, 105h and
// 107h); 0 for a mode the BIOS does not have.
struct VendorModeNumbers {
  uint8_t mode_640x400 = 0;
  uint8_t mode_640x480 = 0;
  uint8_t mode_800x600 = 0;
  uint8_t mode_1024x768 = 0;
  uint8_t mode_1280x1024 = 0;
};

// The numbers the Cirrus Logic and the Western Digital (Paradise) BIOSes share.
inline constexpr VendorModeNumbers kCirrusParadiseModeNumbers = {0x5E, 0x5F, 0x5C, 0x60};

// The mode list of a BIOS of the VBE 1.2 era: the 256-colour modes it numbers, then the
// VGA modes 03h and 13h under their own numbers.
inline std::vector<VesaModeEntry> VesaModeList(const VendorModeNumbers& numbers) {
  const VesaModeEntry packed[] = {{0x100, numbers.mode_640x400},
                                  {0x101, numbers.mode_640x480},
                                  {0x103, numbers.mode_800x600},
                                  {0x105, numbers.mode_1024x768},
                                  {0x107, numbers.mode_1280x1024}};
  std::vector<VesaModeEntry> modes;
  for (const VesaModeEntry& entry : packed) {
    if (entry.bios_mode != 0) modes.push_back(entry);
  }
  modes.push_back({0x03, 0x03});
  modes.push_back({0x13, 0x13});
  return modes;
}

// Answers some real BIOSes got wrong. Off in every personality of the catalogue; tests of
// the library's checks switch them on (GenericVesaCard::editPersonality).
struct VesaFaults {
  // The mode list runs on into other data instead of ending with FFFFh.
  bool mode_list_unterminated = false;
  // 4F06h takes any width without checking it against the chip and memory, and reports
  // the width asked for (a BIOS that says yes to 4096 pixels).
  bool logical_width_unchecked = false;
};

struct VesaPersonality {
  uint16_t version = 0x0200;  // BCD: 0102h is VBE 1.2, 0200h VBE 2.0
  std::string oem_string;
  // VBE 2.0 only: the block's OemSoftwareRev and the three strings it points at.
  uint16_t oem_software_revision = 0x0100;
  std::string vendor_name;
  std::string product_name;
  std::string product_revision;
  uint32_t capabilities = 0;  // bit 0 DAC switchable, bit 1 not VGA compatible
  // Every mode the BIOS knows; the list it hands out holds those the fitted memory allows.
  std::vector<VesaModeEntry> modes;
  VesaWindowLayout windows;
  // ModeAttributes bit 7, PhysBasePtr and 4F02h bit 14; the address is the card's
  // Card::linearFramebufferBase.
  bool linear_framebuffer = false;
  // Function 4F0Ah (VBE 2.0) and the I/O ports its table lists for the IO privilege map.
  bool protected_mode_interface = false;
  std::vector<uint16_t> protected_mode_ports;
  VesaFaults faults;
};

// CRTC timing of a mode in dots and scan lines (all counts from 0 at the start of the
// displayed area; the ends are exclusive).
struct VesaModeTiming {
  uint32_t dot_clock_hz = 0;
  uint16_t horizontal_total = 0;
  uint16_t horizontal_display = 0;
  uint16_t horizontal_sync_start = 0;
  uint16_t horizontal_sync_end = 0;
  uint16_t vertical_total = 0;
  uint16_t vertical_display = 0;
  uint16_t vertical_sync_start = 0;
  uint16_t vertical_sync_end = 0;
};

// What Card::programMode receives. The BIOS has already loaded the standard VGA registers
// of a packed 256-colour mode with this timing (the low bits of every count, doubleword
// addressing, 8-dot characters, the offset register from `line_bytes`); the card adds what
// only it has: its packed-pixel mode, its clock, the high bits of the counts, its windows.
struct VesaModeGeometry {
  uint16_t mode = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t bits_per_pixel = 8;
  uint32_t line_bytes = 0;
  VesaModeTiming timing;
  bool linear_framebuffer = false;  // 4F02h bit 14
};

}  // namespace vpc
