/*
 * Serves the cursor and text calls without keeping state of its own: mode, columns, rows, page
 * size and cursor positions are read from the BIOS data area when needed, so a value a program
 * changes there counts from the next use. Characters reach the text window at addresses made by
 * cellAddress. Cursor moves go through setCursor, which updates the CRTC when the page is the
 * active one. Teletype output adds line wrapping and scrolling, and string output combines cell
 * writing with teletype.
 */
#include "machine/bios/text_output.h"

#include <algorithm>

#include "machine/bios/bios_data_area.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

constexpr uint32_t kColourText = 0xB8000;
constexpr uint32_t kMonoText = 0xB0000;
constexpr uint8_t kMonoMode = 0x07;
constexpr uint8_t kBell = 0x07;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kPages = 8;

// Page numbers wrap at eight, so BH = 9 means page 1.
uint8_t PageOf(const svga::CpuRegisters& regs) { return High8(regs.ebx) & (kPages - 1); }

}  // namespace

bool TextOutput::textMode() const {
  const uint8_t mode = memory_.readByte(bda::kVideoMode);
  return mode <= 0x03 || mode == kMonoMode;
}

uint16_t TextOutput::columns() const {
  // At least one column, because writeCells divides by this value.
  return std::max<uint16_t>(1, memory_.readWord(bda::kVideoColumns));
}

uint8_t TextOutput::rows() const { return uint8_t(memory_.readByte(bda::kVideoRows) + 1); }

// With 80 columns and pages of 1000h bytes, page 1, row 2, column 5 is cell 165, or 14Ah bytes
// into the page, which gives B8000h + 1000h + 14Ah = B914Ah.
uint32_t TextOutput::cellAddress(uint8_t page, uint8_t row, uint8_t column) const {
  const uint32_t base = memory_.readByte(bda::kVideoMode) == kMonoMode ? kMonoText : kColourText;
  const uint32_t page_offset = uint32_t(page) * memory_.readWord(bda::kVideoPageSize);
  // The text window is 32 KB; addresses wrap inside it as the CRTC's would.
  const uint32_t cell = (uint32_t(row) * columns() + column) * 2;
  // The mask also clears bit 0, so the result is the character byte and the attribute at the next
  // address still lies inside the window.
  return base + ((page_offset + cell) & 0x7FFE);
}

void TextOutput::cursorOf(uint8_t page, uint8_t& row, uint8_t& column) const {
  const uint16_t position = memory_.readWord(bda::kCursorPositions + page * 2u);
  row = uint8_t(position >> 8);
  column = uint8_t(position);
}

void TextOutput::setCursor(uint8_t page, uint8_t row, uint8_t column) {
  page &= kPages - 1;
  // Each page keeps its own position, row in the high byte and column in the low one, even while
  // another page is shown.
  memory_.writeWord(bda::kCursorPositions + page * 2u, uint16_t((row << 8) | column));
  // Graphics modes have no hardware cursor; the next text-mode set takes it over.
  if (page == memory_.readByte(bda::kActivePage) && textMode()) syncCursorRegisters();
}

void TextOutput::syncCursorRegisters() {
  const uint8_t page = memory_.readByte(bda::kActivePage) & (kPages - 1);
  uint8_t row = 0;
  uint8_t column = 0;
  cursorOf(page, row, column);
  // The CRTC counts characters where the page size counts bytes, hence the halving: page 1 of
  // 1000h bytes starts at 800h, and row 2, column 5 of 80 columns adds A5h.
  const uint32_t location = (uint32_t(page) * memory_.readWord(bda::kVideoPageSize) / 2 +
                             uint32_t(row) * columns() + column) &
                            0xFFFF;
  vga_.setReg(VgaUnit::crtc, vga::kCrCursorLocationHigh, uint8_t(location >> 8));
  vga_.setReg(VgaUnit::crtc, vga::kCrCursorLocationLow, uint8_t(location));
}

void TextOutput::setCursorShape(uint16_t shape) {
  // The whole word is kept so that function 03h can return it as it was set, although the
  // registers take only part of its bits.
  memory_.writeWord(bda::kCursorShape, shape);
  // CH bits 0-4 the first scan line, bit 5 the cursor off; CL the last scan line.
  vga_.setReg(VgaUnit::crtc, vga::kCrCursorStart, uint8_t((shape >> 8) & 0x3F));
  vga_.setReg(VgaUnit::crtc, vga::kCrCursorEnd, uint8_t(shape & 0x1F));
}

void TextOutput::selectPage(uint8_t page) {
  page &= kPages - 1;
  memory_.writeByte(bda::kActivePage, page);
  // For page 2 of 1000h bytes the offset is 2000h and the start address 1000h.
  const uint16_t offset = uint16_t(page * memory_.readWord(bda::kVideoPageSize));
  memory_.writeWord(bda::kVideoPageOffset, offset);
  const uint16_t start = offset / 2;  // the start address counts characters
  vga_.setReg(VgaUnit::crtc, vga::kCrStartAddressHigh, uint8_t(start >> 8));
  vga_.setReg(VgaUnit::crtc, vga::kCrStartAddressLow, uint8_t(start));
  // The cursor location counts from the start of video memory, not from the page shown, so it has
  // to be written again for the new page's own position.
  syncCursorRegisters();
}

// Scrolling up by 1 in rows 0 to 24 copies row 1 to row 0, row 2 to row 1 and so on, and blanks
// row 24 with the given attribute. Cells outside the window keep their contents.
void TextOutput::scroll(bool up, uint8_t lines, uint8_t attribute, Window window, uint8_t page) {
  if (!textMode()) return;
  // Corners past the screen are pulled in, so a bottom row of FFh means the last row.
  window.bottom = std::min<uint8_t>(window.bottom, uint8_t(rows() - 1));
  window.right = uint8_t(std::min<int>(window.right, columns() - 1));
  if (window.top > window.bottom || window.left > window.right) return;
  const int height = window.bottom - window.top + 1;
  // With lines equal to the height, each source row falls outside the window, so the loop below
  // blanks all of it.
  if (lines == 0 || lines > height) lines = uint8_t(height);
  for (int step = 0; step < height; ++step) {
    // Rows are handled from the top when scrolling up and from the bottom when scrolling down, so
    // a row is copied before it is overwritten.
    const int row = up ? window.top + step : window.bottom - step;
    const int source = up ? row + lines : row - lines;
    const bool blank = up ? source > window.bottom : source < window.top;
    for (int column = window.left; column <= window.right; ++column) {
      const uint32_t to = cellAddress(page, uint8_t(row), uint8_t(column));
      if (blank) {
        memory_.writeByte(to, ' ');
        memory_.writeByte(to + 1, attribute);
      } else {
        const uint32_t from = cellAddress(page, uint8_t(source), uint8_t(column));
        memory_.writeByte(to, memory_.readByte(from));
        memory_.writeByte(to + 1, memory_.readByte(from + 1));
      }
    }
  }
}

void TextOutput::writeCells(uint8_t page, uint8_t character, uint8_t attribute, uint16_t count,
                            bool with_attribute) {
  if (!textMode()) return;
  uint8_t row = 0;
  uint8_t column = 0;
  cursorOf(page, row, column);
  // 09h/0Ah write from the cursor on without moving it, wrapping to the next rows.
  uint32_t cell = uint32_t(row) * columns() + column;
  const uint32_t cells = uint32_t(rows()) * columns();
  // Writing stops at the end of the page without scrolling: on 80x25 with the cursor at row 24,
  // column 79, which is cell 1999 of 2000, a count of 10 writes one cell.
  for (uint16_t i = 0; i < count && cell < cells; ++i, ++cell) {
    const uint32_t at = cellAddress(page, uint8_t(cell / columns()), uint8_t(cell % columns()));
    memory_.writeByte(at, character);
    if (with_attribute) memory_.writeByte(at + 1, attribute);
  }
}

void TextOutput::teletype(uint8_t character, uint8_t page) {
  page &= kPages - 1;
  uint8_t row = 0;
  uint8_t column = 0;
  cursorOf(page, row, column);
  switch (character) {
    case kBell: return;
    case kBackspace:
      // Backspace only moves the cursor: the character stays, and column 0 does not go back to the
      // row above.
      if (column > 0) --column;
      break;
    case kCarriageReturn: column = 0; break;
    case kLineFeed: ++row; break;
    default:
      if (textMode()) memory_.writeByte(cellAddress(page, row, column), character);
      // The wrap happens at once: a character written in column 79 of 80 leaves the cursor in
      // column 0 of the next row.
      if (++column >= columns()) {
        column = 0;
        ++row;
      }
      break;
  }
  if (row >= rows()) {
    // The new line takes the attribute of the cell the cursor was on.
    const uint8_t attribute = textMode() ? memory_.readByte(cellAddress(page, row - 1, 0) + 1) : 0;
    scroll(true, 1, attribute, {0, 0, uint8_t(rows() - 1), uint8_t(columns() - 1)}, page);
    // This holds the cursor on the last row in graphics modes too, where scroll returns without
    // doing anything.
    row = uint8_t(rows() - 1);
  }
  setCursor(page, row, column);
}

void TextOutput::writeString(CpuContext& cpu) {
  // AL bit 0 moves the cursor, bit 1: the string alternates characters and attributes.
  svga::CpuRegisters& regs = cpu.regs;
  const uint8_t mode = Low8(regs.eax);
  const uint8_t page = PageOf(regs);
  uint8_t saved_row = 0;
  uint8_t saved_column = 0;
  cursorOf(page, saved_row, saved_column);
  // writeCells and teletype both take their position from the stored cursor, so it must be moved
  // to DH:DL before the first character.
  setCursor(page, High8(regs.edx), Low8(regs.edx));
  const uint32_t string = uint32_t(regs.es) * 16 + Low16(regs.ebp);
  const uint16_t count = Low16(regs.ecx);
  for (uint32_t i = 0; i < count; ++i) {
    // CX counts characters, not bytes: with attributes in the string, a count of 3 covers 6 bytes.
    const uint32_t at = string + (mode & 0x02 ? i * 2 : i);
    if (at + 1 >= kAddressSpaceSize) break;
    const uint8_t character = memory_.readByte(at);
    const uint8_t attribute = (mode & 0x02) ? memory_.readByte(at + 1) : Low8(regs.ebx);
    const bool control = character == kBell || character == kBackspace || character == kLineFeed ||
                         character == kCarriageReturn;
    // Sets the attribute, which teletype leaves alone. It has to come first, because teletype
    // moves the cursor on from this cell. The four control characters are not drawn and only act
    // through teletype.
    if (!control) writeCells(page, character, attribute, 1, true);
    teletype(character, page);
  }
  // The saved row and column come back as numbers; if the string scrolled the page, the text under
  // them has moved.
  if (!(mode & 0x01)) setCursor(page, saved_row, saved_column);
}

bool TextOutput::handle(CpuContext& cpu) {
  svga::CpuRegisters& regs = cpu.regs;
  switch (High8(regs.eax)) {
    case 0x01: setCursorShape(Low16(regs.ecx)); return true;
    case 0x02: setCursor(PageOf(regs), High8(regs.edx), Low8(regs.edx)); return true;
    case 0x03: {
      uint8_t row = 0;
      uint8_t column = 0;
      cursorOf(PageOf(regs), row, column);
      SetLow16(regs.edx, uint16_t((row << 8) | column));
      SetLow16(regs.ecx, memory_.readWord(bda::kCursorShape));
      return true;
    }
    case 0x05: selectPage(Low8(regs.eax)); return true;
    case 0x06:
    case 0x07:
      // CH:CL is the top left corner and DH:DL the bottom right one, both inclusive; the active
      // page is scrolled.
      scroll(High8(regs.eax) == 0x06, Low8(regs.eax), High8(regs.ebx),
             {High8(regs.ecx), Low8(regs.ecx), High8(regs.edx), Low8(regs.edx)},
             memory_.readByte(bda::kActivePage));
      return true;
    case 0x08: {
      uint8_t row = 0;
      uint8_t column = 0;
      cursorOf(PageOf(regs), row, column);
      const uint32_t at = cellAddress(PageOf(regs), row, column);
      // One word read gives both results, the character in AL and the attribute in AH; graphics
      // modes answer 0.
      SetLow16(regs.eax, textMode() ? uint16_t(memory_.readWord(at)) : 0);
      return true;
    }
    case 0x09:
    case 0x0A:
      writeCells(PageOf(regs), Low8(regs.eax), Low8(regs.ebx), Low16(regs.ecx),
                 High8(regs.eax) == 0x09);
      return true;
    // The character goes to the active page whatever BH holds.
    case 0x0E: teletype(Low8(regs.eax), memory_.readByte(bda::kActivePage)); return true;
    case 0x13: writeString(cpu); return true;
    default: return false;
  }
}

}  // namespace vpc
