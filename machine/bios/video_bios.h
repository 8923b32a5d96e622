// The video BIOS, interrupt 10h.
//
// Built in: 00h set mode for the standard modes 03h and 13h (bit 7 of AL keeps video
// memory; 03h loads the 8x16 character set into map 0 of plane 2) and for the 256-colour
// modes of the chip's own BIOS (Card::vendorModes, set by the VESA BIOS model), the text
// services (text_output.h), the character generator functions 11h (font_services.h), 0Fh
// get mode, 1A00h/1A01h display combination (VGA with colour display).
// AH=4Fh goes to the VESA BIOS when one is attached and otherwise returns with AX unchanged (no
// VESA). Every other function goes to the card's own video BIOS (Card::videoBiosCall),
// which leaves the registers unchanged when it does not know the function either.
#pragma once

#include <cstdint>
#include <functional>

#include "machine/bios/font_services.h"
#include "machine/bios/service_extension.h"
#include "machine/bios/text_output.h"
#include "machine/cpu/cpu_context.h"
#include "machine/memory/address_space.h"
#include "machine/vga/vga_core.h"

namespace vpc {

// Sets a mode of the chip's own BIOS: AL of function 00h (bit 7 keeps video memory). False
// for a number the chip's BIOS does not have or a mode the fitted memory cannot hold.
class VendorModeSetter {
 public:
  virtual ~VendorModeSetter() = default;
  virtual bool setVendorMode(uint8_t mode_and_flags) = 0;
};

class VideoBios {
 public:
  VideoBios(VgaCore& vga, AddressSpace& memory)
      : vga_(vga), memory_(memory), text_(vga, memory), fonts_(vga, memory) {}

  void handle(CpuContext& cpu);
  // Function 00h. False for a mode the BIOS does not have (nothing changes then).
  bool setMode(uint8_t mode_and_flags);

  void setVesaBios(ServiceExtension* vesa) { vesa_ = vesa; }
  void setVendorModes(VendorModeSetter* vendor_modes) { vendor_modes_ = vendor_modes; }
  // Called before every mode set (00h, 4F02h), so that console text the host still holds
  // reaches the screen it was written on.
  void setBeforeModeSet(std::function<void()> hook) { before_mode_set_ = std::move(hook); }

  TextOutput& text() { return text_; }
  FontServices& fonts() { return fonts_; }

 private:
  bool builtIn(CpuContext& cpu);
  void writeModeFields(uint8_t mode, bool keep_memory);
  void loadDefaultPalette(uint8_t mode);
  void setFontVectors(uint8_t mode);
  void clearWindows(uint8_t mode);

  VgaCore& vga_;
  AddressSpace& memory_;
  TextOutput text_;
  FontServices fonts_;
  std::function<void()> before_mode_set_;
  ServiceExtension* vesa_ = nullptr;
  VendorModeSetter* vendor_modes_ = nullptr;
};

}  // namespace vpc
