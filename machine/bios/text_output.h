// The video BIOS's text services (interrupt 10h 01h-03h, 05h-0Ah, 0Eh, 13h): the cursor,
// scrolling, and characters and attributes written into the text pages at B8000h (B0000h
// in mode 07h) through the window as the card maps it, the cursor also in CR0A/CR0B and
// CR0E/CR0F. In graphics modes the cursor is kept but nothing is drawn: the VGA BIOS
// would paint glyphs into the picture, which the programs here never ask for.
#pragma once

#include <cstdint>

#include "machine/cpu/cpu_context.h"
#include "machine/memory/address_space.h"
#include "machine/vga/vga_core.h"

namespace vpc {

class TextOutput {
 public:
  TextOutput(VgaCore& vga, AddressSpace& memory) : vga_(vga), memory_(memory) {}

  // Functions 01h-03h, 05h-0Ah, 0Eh and 13h; false for any other AH.
  bool handle(CpuContext& cpu);

  // 0Eh: one character as a terminal would show it (bell, backspace, line feed and
  // carriage return act; everything else is written with the cell's attribute), scrolling
  // the page up at the bottom.
  void teletype(uint8_t character, uint8_t page);
  // 02h and what follows from it: BIOS data area and, for the active page, the CRTC.
  void setCursor(uint8_t page, uint8_t row, uint8_t column);
  // Writes the active page's cursor into CR0E/CR0F and its shape (460h) into CR0A/CR0B.
  void syncCursorRegisters();

 private:
  struct Window {
    uint8_t top = 0, left = 0, bottom = 0, right = 0;
  };
  bool textMode() const;
  uint16_t columns() const;
  uint8_t rows() const;
  uint32_t cellAddress(uint8_t page, uint8_t row, uint8_t column) const;
  void cursorOf(uint8_t page, uint8_t& row, uint8_t& column) const;
  void setCursorShape(uint16_t shape);
  void selectPage(uint8_t page);
  // 06h/07h: `lines` 0 blanks the window.
  void scroll(bool up, uint8_t lines, uint8_t attribute, Window window, uint8_t page);
  void writeCells(uint8_t page, uint8_t character, uint8_t attribute, uint16_t count,
                  bool with_attribute);
  void writeString(CpuContext& cpu);

  VgaCore& vga_;
  AddressSpace& memory_;
};

}  // namespace vpc
