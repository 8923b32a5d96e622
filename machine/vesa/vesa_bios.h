// The VESA BIOS Extension of the machine's video BIOS (int 10h AH = 4Fh), one
// implementation for every card, parameterised by the card's VesaPersonality. It reaches
// the card only through the internal setters declared on Card, so its banking, display
// start and line length are the chip's own registers: what a chip-native routine sets,
// 4F05h/4F06h/4F07h read back, and the other way round.
//
// Functions (AL): 00h controller information (the VBE 2.0 block when a 2.0 BIOS finds
// "VBE2" in the buffer, the 256-byte block otherwise), 01h mode information, 02h set mode
// (bit 15 keeps video memory, bit 14 the linear framebuffer; 03h and 13h go to the VGA
// BIOS), 03h current mode, 05h window control, 06h logical scan line length, 07h display
// start, 08h DAC width (6 bits, fixed), 09h palette data and 0Ah the protected-mode table
// (VBE 2.0). Any other function, and 09h/0Ah on a 1.x BIOS, returns with AX unchanged: AL
// is then not 4Fh, the VBE answer for a function the BIOS does not have.
//
// Status in AH: 00h success, 01h failed; a 2.0 BIOS also answers 02h (not supported by
// the hardware) and 03h (invalid in the current mode), where a 1.x BIOS answers 01h.
#pragma once

#include <cstdint>
#include <optional>

#include "machine/bios/service_extension.h"
#include "machine/bios/video_bios.h"
#include "machine/cpu/callbacks.h"
#include "machine/cpu/stub_area.h"
#include "machine/dpmi/descriptor_table.h"
#include "machine/memory/address_space.h"
#include "machine/vesa/bios_data.h"
#include "machine/vesa/vesa_modes.h"
#include "machine/vga/vga_core.h"

namespace vpc {

struct VesaBiosDevices {
  VgaCore& vga;
  AddressSpace& memory;
  VideoBios& video_bios;
  CallbackRegistry& callbacks;
  StubArea& stubs;
  const DescriptorTable& descriptors;
};

class VesaBios final : public ServiceExtension, public VendorModeSetter {
 public:
  // Places the window function (WinFuncPtr: callback, RETF) and the data block in F000h
  // and registers the callbacks of the protected-mode table.
  explicit VesaBios(const VesaBiosDevices& devices);

  bool handle(CpuContext& cpu) override;
  // Int 10h AH = 00h with a mode number of the chip's own BIOS (vesa_mode_set.cpp).
  bool setVendorMode(uint8_t mode_and_flags) override;

  // The real-mode far address of the window function 4F01h reports.
  uint32_t windowFunction() const;

 private:
  enum class Status : uint8_t { success = 0, failed = 1, not_supported = 2, invalid_in_mode = 3 };

  // The mode the BIOS set last, valid while 40:49h still holds the byte it wrote there
  // (a mode set through int 10h AH = 00h since then replaces it).
  struct ActiveMode {
    bool valid = false;
    uint16_t number = 0;
    uint16_t flags = 0;  // 4F02h bits 14 and 15
    uint8_t bios_mode = 0;
  };

  const VesaPersonality* personality() const;
  void answer(CpuContext& cpu, Status status) const;
  uint32_t videoMemoryBytes() const;
  // ES:DI (real mode) or ES:EDI (a protected-mode entry) as a linear address.
  std::optional<uint32_t> callerAddress(const CpuContext& cpu) const;
  // The caller's buffer lies in RAM (not in the windows, the ROMs or past the first
  // megabyte and its 64 KB), so the block can be written there.
  static bool InRam(uint32_t linear, uint32_t size_bytes);
  const VesaModeEntry* listedEntry(uint16_t number) const;
  const VesaModeDefinition* activeExtendedMode() const;

  // vesa_bios.cpp
  void controllerInfo(CpuContext& cpu);
  void modeInfo(CpuContext& cpu);
  void currentMode(CpuContext& cpu);
  void protectedModeInterface(CpuContext& cpu);

  // vesa_mode_set.cpp
  void setMode(CpuContext& cpu);
  Status setExtendedMode(const VesaModeDefinition& mode, const VesaModeEntry& entry,
                         uint16_t flags);
  void writeModeFields(const VesaModeDefinition& mode, uint8_t bios_mode, uint16_t flags);

  // vesa_display.cpp
  void windowControl(CpuContext& cpu);
  void logicalWidth(CpuContext& cpu);
  void reportLogicalWidth(CpuContext& cpu, uint32_t line_bytes) const;
  uint32_t maximumLineBytes(const VesaModeDefinition& mode);
  void displayStart(CpuContext& cpu);
  void dacWidth(CpuContext& cpu);
  void paletteData(CpuContext& cpu);
  void protectedModeDisplayStart(CpuContext& cpu);

  VgaCore& vga_;
  AddressSpace& memory_;
  VideoBios& video_bios_;
  const DescriptorTable& descriptors_;
  VesaBiosData data_;
  VesaBiosData::ProtectedModeEntries protected_mode_entries_;
  uint16_t window_function_offset_ = 0;
  ActiveMode active_;
  // Set while a BIOS without width checks (VesaFaults::logical_width_unchecked) reports
  // a width it took on trust.
  uint32_t trusted_line_bytes_ = 0;
};

}  // namespace vpc
