#include "machine/bios/video_bios.h"

#include <array>

#include "machine/bios/bios_data_area.h"
#include "machine/bios/character_sets.h"
#include "machine/bios/video_interrupt.h"
#include "machine/vga/standard_palette.h"

namespace vpc {
namespace {

using int10::kGraphicsMode;
using int10::kKeepMemory;
using int10::kTextMode;
// 1A00h: active display 08h (VGA with analog colour display), no alternate display.
constexpr uint16_t kDisplayCombination = 0x0008;

struct ModeFields {
  uint16_t columns;
  uint16_t page_bytes;
  uint8_t rows_minus_one;
  uint16_t character_height;
  uint8_t mode_control;  // the CGA mode-select value; 0 where the mode has no CGA counterpart
  uint8_t cga_palette;
  uint32_t clear_base;  // what the BIOS clears: the mode's window
  uint32_t clear_bytes;
  uint16_t clear_word;  // text: space on light grey; graphics: colour 0
};

const ModeFields& FieldsOf(uint8_t mode) {
  static constexpr ModeFields kText = {80, 0x1000, 24, 16, 0x29, 0x30, 0xB8000, 0x8000, 0x0720};
  static constexpr ModeFields kGraphics = {40, 0xFA00, 24, 8, 0x00, 0x30, 0xA0000, 0x10000, 0x0000};
  return mode == kTextMode ? kText : kGraphics;
}

// The 64 colours of the EGA palette in DAC form (bits 0-2 blue, green, red at two
// thirds, bits 3-5 the same at one third), as text modes use them.
std::array<uint8_t, 3> EgaColour(int index) {
  auto component = [index](int high_bit, int low_bit) {
    return static_cast<uint8_t>(((index >> high_bit) & 1) * 0x2A + ((index >> low_bit) & 1) * 0x15);
  };
  return {component(2, 5), component(1, 4), component(0, 3)};
}

}  // namespace

void VideoBios::handle(CpuContext& cpu) {
  const bool mode_set = High8(cpu.regs.eax) == 0x00 || Low16(cpu.regs.eax) == vbe::kSetMode;
  if (mode_set && before_mode_set_) before_mode_set_();
  if (High8(cpu.regs.eax) == int10::kVesaFunctions) {
    // No VESA BIOS: AX stays as it was, so the caller never sees 004Fh.
    if (vesa_ != nullptr) vesa_->handle(cpu);
    return;
  }
  if (builtIn(cpu)) return;
  vga_.card().videoBiosCall(cpu.regs);
}

bool VideoBios::builtIn(CpuContext& cpu) {
  svga::CpuRegisters& regs = cpu.regs;
  switch (High8(regs.eax)) {
    case 0x00:
      if (setMode(Low8(regs.eax))) return true;
      return vendor_modes_ != nullptr && vendor_modes_->setVendorMode(Low8(regs.eax));
    case 0x11: return fonts_.handle(cpu);
    case 0x0F:
      SetLow8(regs.eax, static_cast<uint8_t>(memory_.readByte(bda::kVideoMode) |
                                             (memory_.readByte(bda::kVideoControl) & kKeepMemory)));
      SetHigh8(regs.eax, static_cast<uint8_t>(memory_.readWord(bda::kVideoColumns)));
      SetHigh8(regs.ebx, memory_.readByte(bda::kActivePage));
      return true;
    case 0x1A:
      if (Low8(regs.eax) == 0x00) {
        SetLow16(regs.ebx, kDisplayCombination);
      } else if (Low8(regs.eax) != 0x01) {
        return false;
      }
      SetLow8(regs.eax, 0x1A);
      return true;
    default: return text_.handle(cpu);
  }
}

bool VideoBios::setMode(uint8_t mode_and_flags) {
  const uint8_t mode = mode_and_flags & 0x7F;
  if (mode != kTextMode && mode != kGraphicsMode) return false;
  const bool keep_memory = (mode_and_flags & kKeepMemory) != 0;
  memory_.synchronize();
  vga_.card().enterStandardMode();  // an extended mode of the chip would override the VGA's
  vga_.loadStandardMode(mode);
  if (!(memory_.readByte(bda::kVgaOptions) & int10::kNoDefaultPalette)) loadDefaultPalette(mode);
  writeModeFields(mode, keep_memory);
  if (!keep_memory) clearWindows(mode);
  if (mode == kTextMode) fonts_.loadRomSet(16, 0);
  setFontVectors(mode);
  text_.syncCursorRegisters();
  memory_.synchronize();
  return true;
}

void VideoBios::writeModeFields(uint8_t mode, bool keep_memory) {
  const ModeFields& fields = FieldsOf(mode);
  memory_.writeByte(bda::kVideoMode, mode);
  memory_.writeWord(bda::kVideoColumns, fields.columns);
  memory_.writeWord(bda::kVideoPageSize, fields.page_bytes);
  memory_.writeWord(bda::kVideoPageOffset, 0);
  for (uint32_t page = 0; page < 8; ++page) memory_.writeWord(bda::kCursorPositions + page * 2, 0);
  memory_.writeWord(bda::kCursorShape, 0x0607);
  memory_.writeByte(bda::kActivePage, 0);
  memory_.writeWord(bda::kCrtcPort, vga_.crtcIndexPort());
  memory_.writeByte(bda::kModeControl, fields.mode_control);
  memory_.writeByte(bda::kCgaPalette, fields.cga_palette);
  memory_.writeByte(bda::kVideoRows, fields.rows_minus_one);
  memory_.writeWord(bda::kCharacterHeight, fields.character_height);
  // 487h: bits 5-6 256 KB of EGA-compatible memory, bit 7 the don't-clear bit of the call.
  memory_.writeByte(bda::kVideoControl,
                    static_cast<uint8_t>(0x60 | (keep_memory ? kKeepMemory : 0)));
}

void VideoBios::setFontVectors(uint8_t mode) {
  // 1Fh: the upper half of the 8x8 set; 43h: the set the mode's characters use.
  constexpr uint16_t kRomSegment = kRomBase >> 4;
  const uint16_t font = mode == kTextMode ? kRomCharacterSet8x16 : kRomCharacterSet8x8;
  memory_.writeWord(0x1F * 4, kRomCharacterSet8x8 + 128 * 8);
  memory_.writeWord(0x1F * 4 + 2, kRomSegment);
  memory_.writeWord(0x43 * 4, font);
  memory_.writeWord(0x43 * 4 + 2, kRomSegment);
}

void VideoBios::loadDefaultPalette(uint8_t mode) {
  Dac& dac = vga_.dac();
  dac.writeMask(0xFF);
  if (mode == kGraphicsMode) {
    const DacTable& table = StandardDacTable();
    for (int index = 0; index < 256; ++index) dac.setEntry(index, table[index]);
    return;
  }
  for (int index = 0; index < 256; ++index)
    dac.setEntry(index, index < 64 ? EgaColour(index) : std::array<uint8_t, 3>{});
}

void VideoBios::clearWindows(uint8_t mode) {
  // Through the write view, page by page as the card maps it, like a program would: what
  // video memory holds behind the window is the address space's business.
  const ModeFields& fields = FieldsOf(mode);
  const WindowMap& map = memory_.windowMap();
  for (uint32_t linear = fields.clear_base; linear < fields.clear_base + fields.clear_bytes;
       linear += kWindowPageSize) {
    if (map.write_offset[(linear - kWindowAreaBase) / kWindowPageSize] == kUnmappedPage) continue;
    uint8_t* page = memory_.hostAddress(linear, svga::MemoryAccess::write);
    if (page == nullptr) continue;
    for (uint32_t at = 0; at < kWindowPageSize; at += 2) {
      page[at] = static_cast<uint8_t>(fields.clear_word);
      page[at + 1] = static_cast<uint8_t>(fields.clear_word >> 8);
    }
  }
}

}  // namespace vpc
