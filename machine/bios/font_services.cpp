/*
 * Answers the character generator calls, chosen by AL. The load calls collect glyph rows through
 * memory reads and hand them to the character maps in video memory; a ROM set takes the same path
 * as a caller's table, with its linear ROM address as the table. The 111xh forms then fit the CRTC
 * and the BIOS data area to the new height, in that order. The pointer calls only read or write
 * vectors 1Fh and 43h and load no glyphs.
 */
#include "machine/bios/font_services.h"

#include <algorithm>
#include <vector>

#include "machine/bios/bios_data_area.h"
#include "machine/bios/character_sets.h"
#include "machine/vga/character_generator.h"
#include "machine/vga/vga_registers.h"

namespace vpc {
namespace {

// A real-mode segment is the linear address divided by 16, so C0000h becomes C000h.
constexpr uint16_t kRomSegment = kRomBase >> 4;
constexpr uint8_t kGraphicsFontVector = 0x1F;  // the upper half of the 8x8 set
constexpr uint8_t kCharacterFontVector = 0x43;
// 1130h BH = 5 and 7: the 9-dot alternate glyphs. None are needed, so the list is empty:
// a zero byte past the character sets ends it at once.
constexpr uint16_t kEmptyAlternates = kRomCharacterSetsEnd;
// The text modes fit 400 scan lines.
constexpr int kTextLines = 400;

uint32_t Linear(uint16_t segment, uint16_t offset) { return uint32_t(segment) * 16 + offset; }

}  // namespace

void FontServices::loadFromMemory(uint32_t table, int height, int first, int count, int map) {
  // Codes past FFh do not exist: a count running past them reads no more of the table.
  count = std::min(count, 256 - first);
  // The clamp above also rejects a start past the last code: with first = 300 it makes count -44,
  // and nothing is loaded.
  if (height <= 0 || count <= 0 || first < 0) return;
  std::vector<uint8_t> rows;
  rows.reserve(size_t(height) * size_t(count));
  for (uint32_t i = 0; i < uint32_t(height) * uint32_t(count); ++i) {
    if (table + i >= kAddressSpaceSize) break;  // a table running off the end stops there
    rows.push_back(memory_.readByte(table + i));
  }
  // The glyphs go straight into the video memory array and not through the mapped window, so the
  // address space is synchronized first.
  memory_.synchronize();
  LoadGlyphs(memory_.videoMemory(), rows, height, first, count, map);
}

bool FontServices::loadRomSet(int height, int map) {
  const CharacterSetInfo set = CharacterSetOfHeight(height);
  if (set.height == 0) return false;
  loadFromMemory(kRomBase + set.rom_offset, height, 0, 256, map);
  return true;
}

void FontServices::fitTextMode(int height) {
  // CR09 holds the height minus one in five bits, so 32 is the largest height that fits; zero
  // would also divide by zero below.
  if (height <= 0 || height > 32) return;
  const int rows = kTextLines / height;
  const uint8_t max_scan = vga_.reg(VgaUnit::crtc, vga::kCrMaximumScanLine);
  // The upper three bits of CR09 have other uses and must survive the change.
  vga_.setReg(VgaUnit::crtc, vga::kCrMaximumScanLine, uint8_t((max_scan & 0xE0) | (height - 1)));
  vga_.setReg(VgaUnit::crtc, vga::kCrCursorStart, uint8_t(height > 1 ? height - 2 : 0));
  vga_.setReg(VgaUnit::crtc, vga::kCrCursorEnd, uint8_t(height - 1));
  const int display_end = rows * height - 1;
  vga_.setReg(VgaUnit::crtc, vga::kCrVerticalDisplayEnd, uint8_t(display_end));
  const uint8_t overflow = vga_.reg(VgaUnit::crtc, vga::kCrOverflow);
  // CR12 took the low eight bits of the display end; bit 8 goes to bit 1 of the overflow register
  // and bit 9 to bit 6. For 18Fh, CR12 is 8Fh, bit 1 is set and bit 6 clear.
  vga_.setReg(
      VgaUnit::crtc, vga::kCrOverflow,
      uint8_t((overflow & ~0x42) | ((display_end >> 7) & 0x02) | ((display_end >> 3) & 0x40)));
  memory_.writeByte(bda::kVideoRows, uint8_t(rows - 1));
  memory_.writeWord(bda::kCharacterHeight, uint16_t(height));
  // The page size is rounded up to a multiple of 256 bytes: 25 rows of 80 columns take 4000 bytes
  // and become 1000h, 28 rows take 4480 and become 1200h.
  memory_.writeWord(bda::kVideoPageSize,
                    uint16_t((rows * memory_.readWord(bda::kVideoColumns) * 2 + 0xFF) & ~0xFF));
}

bool FontServices::handle(CpuContext& cpu) {
  svga::CpuRegisters& regs = cpu.regs;
  const uint8_t function = Low8(regs.eax);
  const int map = Low8(regs.ebx) & (kCharacterMaps - 1);
  const bool fit = (function & 0xF0) == 0x10;
  switch (function) {
    case 0x00:
    case 0x10: {
      const int height = High8(regs.ebx);
      loadFromMemory(Linear(regs.es, Low16(regs.ebp)), height, Low16(regs.edx), Low16(regs.ecx),
                     map);
      if (fit) fitTextMode(height);
      return true;
    }
    case 0x01:
    case 0x11:
    case 0x02:
    case 0x12:
    case 0x04:
    case 0x14: {
      const int low = function & 0x0F;
      const int height = low == 0x01 ? 14 : low == 0x02 ? 8 : 16;
      loadRomSet(height, map);
      if (fit) fitTextMode(height);
      return true;
    }
    case 0x03: vga_.setReg(VgaUnit::sequencer, vga::kSrCharacterMap, Low8(regs.ebx)); return true;
    case 0x20:
      // A vector is an offset word followed by a segment word at four times its number, so 1Fh
      // lies at 7Ch and 43h at 10Ch.
      memory_.writeWord(kGraphicsFontVector * 4u, Low16(regs.ebp));
      memory_.writeWord(kGraphicsFontVector * 4u + 2, regs.es);
      return true;
    case 0x21:
    case 0x22:
    case 0x23:
    case 0x24: {
      // Indexed by the function minus 21h; the first entry is a placeholder, because 1121h takes
      // its pointer from ES:BP.
      static constexpr uint16_t kSets[4] = {0, kRomCharacterSet8x14, kRomCharacterSet8x8,
                                            kRomCharacterSet8x16};
      const bool user = function == 0x21;
      memory_.writeWord(kCharacterFontVector * 4u, user ? Low16(regs.ebp) : kSets[function - 0x21]);
      memory_.writeWord(kCharacterFontVector * 4u + 2, user ? regs.es : kRomSegment);
      return true;
    }
    case 0x30: {
      uint16_t segment = kRomSegment;
      uint16_t offset = 0;
      switch (High8(regs.ebx)) {
        case 0x00:
        case 0x01: {
          const uint32_t vector = High8(regs.ebx) == 0 ? kGraphicsFontVector : kCharacterFontVector;
          offset = memory_.readWord(vector * 4);
          segment = memory_.readWord(vector * 4 + 2);
          break;
        }
        case 0x02: offset = kRomCharacterSet8x14; break;
        case 0x03: offset = kRomCharacterSet8x8; break;
        // Code 128 starts 128 * 8 = 400h bytes into the set, at offset 7200h.
        case 0x04: offset = kRomCharacterSet8x8 + 128 * 8; break;
        case 0x05:
        case 0x07: offset = kEmptyAlternates; break;
        case 0x06: offset = kRomCharacterSet8x16; break;
        default: return true;  // unknown pointer: the registers stay as they were
      }
      regs.es = segment;
      SetLow16(regs.ebp, offset);
      SetLow16(regs.ecx, memory_.readWord(bda::kCharacterHeight));
      SetLow8(regs.edx, memory_.readByte(bda::kVideoRows));
      return true;
    }
    default: return false;
  }
}

}  // namespace vpc
