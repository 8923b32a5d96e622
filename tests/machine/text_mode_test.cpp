// Text mode as the VGA holds it and the BIOS fills it: the character generator in plane 2,
// interrupt 10h 1130h and the 11h font loads, the teletype and its cursor, and the
// rendered screen compared dot for dot with the glyphs of the ROM's character sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "machine/bios/bios_data_area.h"
#include "machine/bios/character_sets.h"
#include "machine/render/renderer.h"
#include "machine/render/text_renderer.h"
#include "machine/vga/character_generator.h"
#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"
#include "virtual_pc_test_support.h"

namespace vpc {
namespace {

using testing::MakePc;
using testing::RealModeInt;

svga::RealModeCallStruct Regs(uint32_t ax, uint32_t bx = 0, uint32_t cx = 0, uint32_t dx = 0) {
  svga::RealModeCallStruct call{};
  call.eax = ax;
  call.ebx = bx;
  call.ecx = cx;
  call.edx = dx;
  return call;
}

class TextModeTest : public ::testing::Test {
 protected:
  uint8_t plane2(uint32_t offset) {
    return pc->memory().videoMemory().read(kPlane2Offset + offset);
  }
  uint8_t crtc(uint8_t index) { return pc->vga().reg(VgaUnit::crtc, index); }
  uint16_t cursorLocation() {
    return uint16_t((crtc(vga::kCrCursorLocationHigh) << 8) | crtc(vga::kCrCursorLocationLow));
  }
  svga::RealModeCallStruct int10(svga::RealModeCallStruct call) {
    return RealModeInt(*pc, 0x10, call);
  }
  // Glyph row `row` of `character` in map `map` as the character generator holds it.
  uint8_t generatorRow(int map, int character, int row) {
    return plane2(CharacterMapOffset(map) + uint32_t(character) * 32 + uint32_t(row));
  }
  void expectSetInMap(const CharacterSetInfo& set, int map) {
    for (int character = 0; character < 256; ++character) {
      for (int row = 0; row < set.height; ++row) {
        ASSERT_EQ(generatorRow(map, character, row), set.rows[size_t(character * set.height + row)])
            << "character " << character << " row " << row;
      }
    }
  }

  std::unique_ptr<VirtualPc> pc = MakePc();
};

TEST_F(TextModeTest, Mode3LoadsThe8x16SetIntoPlane2AndTheRomHoldsAllThree) {
  // Something else in plane 2 first: the mode set must replace it.
  pc->memory().videoMemory().fill(kPlane2Offset, kPlaneBytes, 0x5A);
  int10(Regs(0x0003));
  expectSetInMap(CharacterSetOfHeight(16), 0);
  EXPECT_EQ(generatorRow(0, 'A', 16), 0x5A);  // rows past the glyph height stay as they were
  EXPECT_EQ(pc->vga().reg(VgaUnit::sequencer, vga::kSrCharacterMap), 0x00);
  for (int height : {8, 14, 16}) {
    const CharacterSetInfo set = CharacterSetOfHeight(height);
    for (size_t i = 0; i < set.rows.size(); ++i)
      ASSERT_EQ(pc->memory().readByte(kRomBase + set.rom_offset + i), set.rows[i]) << height;
  }
  // The sets are real glyphs: 'A' has dots, the space none, the full block all.
  const CharacterSetInfo set16 = CharacterSetOfHeight(16);
  int dots_a = 0;
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(set16.rows[size_t(0x20 * 16 + row)], 0x00);
    EXPECT_EQ(set16.rows[size_t(0xDB * 16 + row)], 0xFF);
    dots_a += __builtin_popcount(set16.rows[size_t('A' * 16 + row)]);
  }
  EXPECT_GT(dots_a, 15);
}

struct FontPointerCase {
  uint8_t bh;
  uint16_t offset;
};

TEST_F(TextModeTest, Function1130hPointsAtEachSet) {
  int10(Regs(0x0003));
  const std::array<FontPointerCase, 6> cases = {{{2, kRomCharacterSet8x14},
                                                 {3, kRomCharacterSet8x8},
                                                 {4, kRomCharacterSet8x8 + 128 * 8},
                                                 {6, kRomCharacterSet8x16},
                                                 {1, kRomCharacterSet8x16},
                                                 {0, kRomCharacterSet8x8 + 128 * 8}}};
  for (const FontPointerCase& c : cases) {
    SCOPED_TRACE(int(c.bh));
    const svga::RealModeCallStruct out = int10(Regs(0x1130, uint32_t(c.bh) << 8));
    EXPECT_EQ(out.es, 0xC000);
    EXPECT_EQ(out.ebp & 0xFFFF, c.offset);
    EXPECT_EQ(out.ecx & 0xFFFF, 16);  // bytes per character of the current mode
    EXPECT_EQ(out.edx & 0xFF, 24);    // rows - 1
  }
  // The 9-dot alternates: an empty list (it ends at its first byte).
  const svga::RealModeCallStruct alternates = int10(Regs(0x1130, 0x0500));
  EXPECT_EQ(pc->memory().readByte(uint32_t(alternates.es) * 16 + (alternates.ebp & 0xFFFF)), 0);
  // An unknown pointer leaves ES:BP alone.
  svga::RealModeCallStruct unknown = Regs(0x1130, 0x0900);
  unknown.es = 0x1234;
  unknown.ebp = 0x5678;
  unknown = int10(unknown);
  EXPECT_EQ(unknown.es, 0x1234);
  EXPECT_EQ(unknown.ebp, 0x5678u);
}

struct FontLoadCase {
  const char* name;
  uint16_t ax;
  int height;
  bool fits_mode;
};

class TextModeFontLoadTest : public TextModeTest,
                             public ::testing::WithParamInterface<FontLoadCase> {};

TEST_P(TextModeFontLoadTest, RomSetLandsInTheMapBlAsks) {
  const FontLoadCase& c = GetParam();
  int10(Regs(0x0003));
  int10(Regs(c.ax, 0x0002));  // map 2: 32 KB into plane 2
  expectSetInMap(CharacterSetOfHeight(c.height), 2);
  expectSetInMap(CharacterSetOfHeight(16), 0);  // map 0 keeps the mode's set
  const uint8_t max_scan = crtc(vga::kCrMaximumScanLine) & 0x1F;
  const int rows = pc->memory().readByte(bda::kVideoRows) + 1;
  if (c.fits_mode) {
    EXPECT_EQ(max_scan, c.height - 1);
    EXPECT_EQ(rows, 400 / c.height);
    EXPECT_EQ(pc->memory().readWord(bda::kCharacterHeight), c.height);
    EXPECT_EQ(crtc(vga::kCrCursorEnd), c.height - 1);
    const DisplaySnapshot display = pc->vga().snapshot();
    EXPECT_EQ(display.text.rows, 400 / c.height);
    EXPECT_EQ(display.height, (400 / c.height) * c.height);
  } else {
    EXPECT_EQ(max_scan, 15);
    EXPECT_EQ(rows, 25);
  }
}

INSTANTIATE_TEST_SUITE_P(Loads, TextModeFontLoadTest,
                         ::testing::Values(FontLoadCase{"load_8x14", 0x1101, 14, false},
                                           FontLoadCase{"load_8x8", 0x1102, 8, false},
                                           FontLoadCase{"load_8x16", 0x1104, 16, false},
                                           FontLoadCase{"fit_8x14", 0x1111, 14, true},
                                           FontLoadCase{"fit_8x8", 0x1112, 8, true},
                                           FontLoadCase{"fit_8x16", 0x1114, 16, true}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(TextModeTest, UserFontAndMapSelect) {
  int10(Regs(0x0003));
  // Two glyphs of 3 rows at 2000:0010 for codes 41h-42h into map 5.
  const uint32_t table = 0x20010;
  const std::array<uint8_t, 6> rows = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  for (size_t i = 0; i < rows.size(); ++i) pc->memory().writeByte(table + uint32_t(i), rows[i]);
  svga::RealModeCallStruct load = Regs(0x1100, 0x0305, 2, 0x41);
  load.es = 0x2000;
  load.ebp = 0x0010;
  int10(load);
  EXPECT_EQ(generatorRow(5, 0x41, 0), 0x11);
  EXPECT_EQ(generatorRow(5, 0x42, 2), 0x66);
  EXPECT_EQ(plane2(CharacterMapOffset(5) + 0x41 * 32), 0x11);
  EXPECT_EQ(CharacterMapOffset(5), 0x6000u);  // map 5 lies between maps 1 and 2
  EXPECT_EQ(generatorRow(5, 0x40, 0), plane2(CharacterMapOffset(5) + 0x40 * 32));
  // 1103h: map A (attribute bit 3 set) 5, map B 0.
  int10(Regs(0x1103, 0x24));
  const DisplaySnapshot display = pc->vga().snapshot();
  EXPECT_EQ(display.text.font_a, kPlane2Offset + 0x6000);
  EXPECT_EQ(display.text.font_b, kPlane2Offset);
}

TEST_F(TextModeTest, UserFontCountIsCutAtTheLastCode) {
  int10(Regs(0x0003));
  // 65535 glyphs from code FEh: only FEh and FFh exist, nothing wraps to code 00h.
  const uint8_t before = generatorRow(0, 0, 0);
  svga::RealModeCallStruct load = Regs(0x1100, 0x1000, 0xFFFF, 0xFE);
  load.es = 0x2000;
  int10(load);
  EXPECT_EQ(generatorRow(0, 0xFE, 0), pc->memory().readByte(0x20000));
  EXPECT_EQ(generatorRow(0, 0xFF, 0), pc->memory().readByte(0x20010));
  EXPECT_EQ(generatorRow(0, 0, 0), before);
}

struct ConsoleAtModeSet final : MachineHost {
  void waitForKey(VirtualPc& pc) override { pc.pushKey({'q', 0x10}); }
  void poll(VirtualPc&) override {}
  void flushConsole(VirtualPc& pc) override {
    pc.writeConsole(pending);
    pending.clear();
    ++flushes;
  }
  std::string pending;
  int flushes = 0;
};

TEST_F(TextModeTest, HeldConsoleTextReachesTheScreenBeforeAModeSet) {
  ConsoleAtModeSet host;
  pc->setHost(&host);
  host.pending = "Bye";
  int10(Regs(0x0083));  // mode 03h keeping memory: the text written before it stays
  EXPECT_EQ(host.flushes, 1);
  EXPECT_EQ(pc->memory().readByte(0xB8000), 'B');
  EXPECT_EQ(pc->memory().readByte(0xB8004), 'e');
  pc->setHost(nullptr);
}

TEST_F(TextModeTest, FontLoadThroughTheWindowReachesPlane2) {
  int10(Regs(0x0003));
  VgaCore& vga = pc->vga();
  // The usual sequence: sequencer to plane 2, sequential; graphics controller to plane 2 at A0000h.
  vga.writePort(0x3C4, 0x02);
  vga.writePort(0x3C5, 0x04);
  vga.writePort(0x3C4, 0x04);
  vga.writePort(0x3C5, 0x07);
  vga.writePort(0x3CE, 0x04);
  vga.writePort(0x3CF, 0x02);
  vga.writePort(0x3CE, 0x05);
  vga.writePort(0x3CF, 0x00);
  vga.writePort(0x3CE, 0x06);
  vga.writePort(0x3CF, 0x04);
  uint8_t* window = pc->hostAddress(0xA0000, svga::MemoryAccess::write);
  ASSERT_NE(window, nullptr);
  window['Z' * 32 + 3] = 0x81;
  const uint8_t* read = pc->hostAddress(0xA0000, svga::MemoryAccess::read);
  EXPECT_EQ(read['A' * 32 + 5], CharacterSetOfHeight(16).rows['A' * 16 + 5]);
  pc->memory().synchronize();
  EXPECT_EQ(generatorRow(0, 'Z', 3), 0x81);
  // Back to odd/even text: B8000h shows the characters, not the glyphs.
  vga.writePort(0x3C4, 0x02);
  vga.writePort(0x3C5, 0x03);
  vga.writePort(0x3C4, 0x04);
  vga.writePort(0x3C5, 0x02);
  vga.writePort(0x3CE, 0x04);
  vga.writePort(0x3CF, 0x00);
  vga.writePort(0x3CE, 0x05);
  vga.writePort(0x3CF, 0x10);
  vga.writePort(0x3CE, 0x06);
  vga.writePort(0x3CF, 0x0E);
  EXPECT_EQ(pc->memory().readWord(0xB8000), 0x0720);
  EXPECT_EQ(generatorRow(0, 'Z', 3), 0x81);
}

TEST_F(TextModeTest, TeletypeWritesCellsMovesTheCursorAndScrolls) {
  int10(Regs(0x0003));
  pc->writeConsole("AB\rC\n");
  EXPECT_EQ(pc->memory().readWord(0xB8000), 0x0743);  // C over A, attribute kept
  EXPECT_EQ(pc->memory().readWord(0xB8002), 0x0742);
  EXPECT_EQ(pc->memory().readWord(bda::kCursorPositions), 0x0101);  // row 1, column 1
  EXPECT_EQ(cursorLocation(), 81);
  pc->writeConsole("\b\bx\a");
  EXPECT_EQ(pc->memory().readByte(0xB8000 + 160), 'x');
  EXPECT_EQ(cursorLocation(), 81);
  // A full line wraps; 24 more line feeds scroll the screen up.
  pc->writeConsole(std::string(78, '-') + "|");
  EXPECT_EQ(cursorLocation(), 160);
  pc->writeConsole(std::string(22, '\n'));
  EXPECT_EQ(cursorLocation(), 24 * 80);
  EXPECT_EQ(pc->memory().readByte(0xB8000), 'C');
  pc->writeConsole("\n");
  EXPECT_EQ(pc->memory().readByte(0xB8000), 'x');  // row 1 is now row 0
  EXPECT_EQ(pc->memory().readWord(0xB8000 + 24 * 160), 0x0720);
  EXPECT_EQ(cursorLocation(), 24 * 80);
}

TEST_F(TextModeTest, TeletypeInGraphicsModesDrawsNothing) {
  int10(Regs(0x0013));
  pc->memory().synchronize();
  const std::vector<uint8_t> before(pc->memory().videoMemory().data(),
                                    pc->memory().videoMemory().data() + 0x10000);
  const uint8_t cursor_high = crtc(vga::kCrCursorLocationHigh);
  const uint8_t cursor_low = crtc(vga::kCrCursorLocationLow);
  pc->writeConsole("printed over the picture\r\n");
  pc->memory().synchronize();
  const uint8_t* after = pc->memory().videoMemory().data();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after));
  EXPECT_EQ(crtc(vga::kCrCursorLocationHigh), cursor_high);
  EXPECT_EQ(crtc(vga::kCrCursorLocationLow), cursor_low);
  EXPECT_EQ(pc->memory().readWord(bda::kCursorPositions), 0x0100);  // the BIOS's cursor moved
}

TEST_F(TextModeTest, CursorServicesAndWriteCharacterWithAttribute) {
  int10(Regs(0x0003));
  int10(Regs(0x0200, 0, 0, 0x0510));  // row 5, column 16
  EXPECT_EQ(cursorLocation(), 5 * 80 + 16);
  int10(Regs(0x0100, 0, 0x2000));  // cursor off
  EXPECT_TRUE(crtc(vga::kCrCursorStart) & vga::kCursorOff);
  int10(Regs(0x0100, 0, 0x0B0C));
  EXPECT_EQ(crtc(vga::kCrCursorStart), 0x0B);
  EXPECT_EQ(crtc(vga::kCrCursorEnd), 0x0C);
  int10(Regs(0x0958, 0x001E, 3));  // three 'X' in yellow on blue, cursor stays
  EXPECT_EQ(pc->memory().readWord(0xB8000 + 5 * 160 + 32 + 4), 0x1E58);
  EXPECT_EQ(pc->memory().readWord(0xB8000 + 5 * 160 + 32 + 6), 0x0720);
  const svga::RealModeCallStruct read = int10(Regs(0x0800));
  EXPECT_EQ(read.eax & 0xFFFF, 0x1E58);
  const svga::RealModeCallStruct position = int10(Regs(0x0300));
  EXPECT_EQ(position.edx & 0xFFFF, 0x0510);
  EXPECT_EQ(position.ecx & 0xFFFF, 0x0B0C);
  // Scroll rows 5-6 of columns 16-17 up by one, blanking with attribute 70h.
  int10(Regs(0x0601, 0x7000, 0x0510, 0x0611));
  EXPECT_EQ(pc->memory().readWord(0xB8000 + 5 * 160 + 32), 0x0720);
  EXPECT_EQ(pc->memory().readWord(0xB8000 + 6 * 160 + 32), 0x7020);
  EXPECT_EQ(pc->memory().readWord(0xB8000 + 5 * 160 + 36), 0x1E58);  // outside the window
}

TEST_F(TextModeTest, DosConsoleOutputReachesTheScreen) {
  int10(Regs(0x0003));
  const uint32_t text = 0x20000;
  const std::string message = "Hi$there";
  for (size_t i = 0; i < message.size(); ++i)
    pc->memory().writeByte(text + uint32_t(i), uint8_t(message[i]));
  svga::RealModeCallStruct print = Regs(0x0900, 0, 0, 0);
  print.ds = 0x2000;
  RealModeInt(*pc, 0x21, print);
  RealModeInt(*pc, 0x21, Regs(0x0200, 0, 0, '!'));
  svga::RealModeCallStruct write = Regs(0x4000, 1, 5, 3);
  write.ds = 0x2000;
  write = RealModeInt(*pc, 0x21, write);
  EXPECT_EQ(write.eax & 0xFFFF, 5);
  EXPECT_EQ(write.flags & 1, 0);
  std::string screen;
  for (uint32_t i = 0; i < 8; ++i) screen += char(pc->memory().readByte(0xB8000 + i * 2));
  EXPECT_EQ(screen, "Hi!there");
  svga::RealModeCallStruct file = Regs(0x4000, 5, 1, 0);
  file = RealModeInt(*pc, 0x21, file);
  EXPECT_EQ(file.flags & 1, 1);
  EXPECT_EQ(file.eax & 0xFFFF, 0x0006);
}

// The rendered screen, dot for dot.
class TextRenderTest : public TextModeTest {
 protected:
  void SetUp() override { int10(Regs(0x0003)); }
  void put(int row, int column, uint8_t character, uint8_t attribute) {
    pc->memory().writeWord(0xB8000 + uint32_t(row * 160 + column * 2),
                           uint16_t(character | (attribute << 8)));
  }
  Frame render(uint64_t frame_count) {
    pc->memory().synchronize();
    DisplaySnapshot display = pc->vga().snapshot();
    display.text.frame_count = frame_count;
    const VideoMemory& memory = pc->memory().videoMemory();
    return RenderFrame(display, std::span<const uint8_t>(memory.data(), memory.size()));
  }
  // The default text palette: attribute colour c is EGA colour c (6 is brown, 14h).
  std::array<uint8_t, 3> colour(int attribute_colour) {
    const DisplaySnapshot display = pc->vga().snapshot();
    const auto& entry = display.dac[TextColourIndex(display.text, uint8_t(attribute_colour))];
    return {DacComponentTo8Bit(entry[0]), DacComponentTo8Bit(entry[1]),
            DacComponentTo8Bit(entry[2])};
  }
  // Every dot of the cell against its glyph row (and the 9th dot as given).
  void expectCell(const Frame& frame, int row, int column, uint8_t character, int foreground,
                  int background, bool ninth_repeats) {
    const CharacterSetInfo set = CharacterSetOfHeight(16);
    for (int line = 0; line < 16; ++line) {
      const uint8_t bits = set.rows[size_t(character * 16 + line)];
      for (int dot = 0; dot < 9; ++dot) {
        const bool on = dot < 8 ? (bits >> (7 - dot)) & 1 : (ninth_repeats && (bits & 1));
        ASSERT_EQ(frame.pixel(column * 9 + dot, row * 16 + line),
                  colour(on ? foreground : background))
            << "character " << int(character) << " line " << line << " dot " << dot;
      }
    }
  }
};

TEST_F(TextRenderTest, CellsShowTheirGlyphsInTheirAttributeColours) {
  put(0, 0, 'A', 0x1E);   // yellow on blue
  put(0, 1, 0xC4, 0x4F);  // a line character: the 9th dot continues the line
  put(0, 2, 'g', 0x02);
  put(1, 79, 0xDB, 0x06);         // brown through the palette's entry 14h; a block: C0h-DFh
  put(2, 0, 0xB2, 0x70);          // B2h has its 8th dot set but lies outside C0h-DFh
  put(24, 0, 0xB3, 0x07);         // B3h is not C0h-DFh: no 9th dot
  const Frame frame = render(8);  // cursor off in this frame
  ASSERT_EQ(frame.width, 720);
  ASSERT_EQ(frame.height, 400);
  expectCell(frame, 0, 0, 'A', 0x0E, 0x01, false);
  expectCell(frame, 0, 1, 0xC4, 0x0F, 0x04, true);
  expectCell(frame, 0, 2, 'g', 0x02, 0x00, false);
  expectCell(frame, 1, 79, 0xDB, 0x06, 0x00, true);
  expectCell(frame, 2, 0, 0xB2, 0x00, 0x07, false);
  expectCell(frame, 24, 0, 0xB3, 0x07, 0x00, false);
  const std::array<uint8_t, 3> brown = colour(6);
  EXPECT_EQ(brown[0], 0xAA);
  EXPECT_EQ(brown[1], 0x55);
  EXPECT_EQ(brown[2], 0x00);
}

TEST_F(TextRenderTest, EightDotCellsWhenTheClockingModeSaysSo) {
  pc->vga().setReg(VgaUnit::sequencer, vga::kSrClockingMode, 0x01);
  put(0, 1, 0xC4, 0x07);
  const Frame frame = render(8);
  EXPECT_EQ(frame.width, 640);
  const CharacterSetInfo set = CharacterSetOfHeight(16);
  for (int line = 0; line < 16; ++line) {
    const uint8_t bits = set.rows[size_t(0xC4 * 16 + line)];
    for (int dot = 0; dot < 8; ++dot) {
      EXPECT_EQ(frame.pixel(8 + dot, line), colour((bits >> (7 - dot)) & 1 ? 7 : 0));
    }
  }
}

TEST_F(TextRenderTest, CursorBlinksEverySixteenFrames) {
  int10(Regs(0x0200, 0, 0, 0x0203));  // row 2, column 3
  put(2, 3, ' ', 0x0A);
  const int start = crtc(vga::kCrCursorStart) & 0x1F;
  const int end = crtc(vga::kCrCursorEnd) & 0x1F;
  ASSERT_LE(start, end);
  struct Phase {
    uint64_t frame;
    bool shown;
  };
  for (const Phase phase : {Phase{0, true}, Phase{7, true}, Phase{8, false}, Phase{15, false},
                            Phase{16, true}, Phase{1000 * 16 + 3, true}}) {
    SCOPED_TRACE(phase.frame);
    const Frame frame = render(phase.frame);
    for (int line = 0; line < 16; ++line) {
      const bool cursor_line = phase.shown && line >= start && line <= end;
      EXPECT_EQ(frame.pixel(3 * 9 + 4, 2 * 16 + line), colour(cursor_line ? 0x0A : 0));
    }
  }
  int10(Regs(0x0100, 0, 0x2000));  // the cursor off: no frame shows it
  const Frame off = render(0);
  EXPECT_EQ(off.pixel(3 * 9 + 4, 2 * 16 + end), colour(0));
}

TEST_F(TextRenderTest, BlinkEveryThirtyTwoFramesOrBrightBackgrounds) {
  put(0, 0, 0xDB, 0x8E);  // blinking yellow block on black
  put(0, 1, 0xDB, 0xC1);  // blinking blue block on red
  for (const uint64_t frame_count : {uint64_t(8), uint64_t(24), uint64_t(40), uint64_t(56)}) {
    const bool visible = (frame_count / 16) % 2 == 0;
    const Frame frame = render(frame_count);
    EXPECT_EQ(frame.pixel(4, 8), colour(visible ? 0x0E : 0x00)) << frame_count;
    EXPECT_EQ(frame.pixel(9 + 4, 8), colour(visible ? 0x01 : 0x04)) << frame_count;
  }
  // AR10 bit 3 clear: bit 7 brightens the background and nothing blinks.
  const uint8_t mode_control = pc->vga().reg(VgaUnit::attribute, vga::kArModeControl);
  pc->vga().setReg(VgaUnit::attribute, vga::kArModeControl, mode_control & ~vga::kBlinkEnable);
  put(0, 2, ' ', 0xC1);
  const Frame frame = render(24);
  EXPECT_EQ(frame.pixel(4, 8), colour(0x0E));
  EXPECT_EQ(frame.pixel(2 * 9 + 4, 8), colour(0x0C));
}

TEST_F(TextRenderTest, StartAddressOffsetAndSecondFontMap) {
  // Page 1 shown: the start address moves the screen by 2000 characters.
  pc->memory().writeWord(0xB8000 + 0x1000 + 2 * 5, uint16_t('Q' | 0x0700));
  int10(Regs(0x0501));
  Frame frame = render(8);
  expectCell(frame, 0, 5, 'Q', 7, 0, false);
  // Offset 50h: rows of 160 characters, two screens side by side.
  int10(Regs(0x0500));
  pc->vga().setReg(VgaUnit::crtc, vga::kCrOffset, 0x50);
  pc->memory().writeWord(0xB8000 + 320 + 2 * 3, uint16_t('R' | 0x0700));
  frame = render(8);
  expectCell(frame, 1, 3, 'R', 7, 0, false);
  // Attribute bit 3 selects map A: a map holding the 8x8 set shows 8-line glyphs there.
  pc->vga().setReg(VgaUnit::crtc, vga::kCrOffset, 0x28);
  int10(Regs(0x1102, 0x0001));
  int10(Regs(0x1103, 0x04));
  put(3, 0, 'M', 0x0F);
  frame = render(8);
  const CharacterSetInfo set8 = CharacterSetOfHeight(8);
  for (int line = 0; line < 8; ++line) {
    for (int dot = 0; dot < 8; ++dot) {
      const bool on = (set8.rows[size_t('M' * 8 + line)] >> (7 - dot)) & 1;
      EXPECT_EQ(frame.pixel(dot, 3 * 16 + line), colour(on ? 0x0F : 0));
    }
  }
}

}  // namespace
}  // namespace vpc
