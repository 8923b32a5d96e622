// The VESA BIOSes of the ATI, Tseng, Video Seven and Genoa models: what 4F00h/4F01h
// report, a mode set that runs through the chip's own banks and start bits so that the
// chip shows what the BIOS's windows and display start say, and text mode undoing it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "card_vesa_checks.h"
#include "vesa_fixture.h"

namespace vpc::testing {
namespace {

uint8_t Reg(VesaMachine& machine, uint16_t port, uint8_t index) {
  machine.pc->outByte(port, index);
  return machine.pc->inByte(uint16_t(port + 1));
}

TEST(CardVesaThirdVendors, ControllerAndModeInformation) {
  struct Case {
    const char* card;
    uint16_t version;
    const char* oem;
    uint32_t granularity_bytes;
    bool has_105h;
  };
  const Case cases[] = {
      {"tseng-et3000", 0x0100, "Tseng Laboratories ET3000 VGA", 65536, false},
      {"tseng-et4000", 0x0102, "Tseng Laboratories ET4000 VGA", 65536, true},
      {"genoa-7900", 0x0102, "Genoa ET4000 VGA", 65536, true},
      {"ati-18800", 0x0102, "ATI VGA Wonder, 18800", 65536, false},
      {"ati-mach32", 0x0102, "ATI Mach32 (68800-3)", 65536, true},
      {"video7-vram2", 0x0102, "Video Seven VRAM II", 4096, true},
      {"video7-208-13", 0x0102, "Video Seven VGA", 65536, false},
      {"genoa-6400", 0x0101, "Genoa 6400", 65536, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    VesaMachine machine{c.card};
    ASSERT_EQ(machine.call(0x4F00).ax, kVbeOk);
    EXPECT_EQ(machine.bufferWord(4), c.version);
    EXPECT_EQ(machine.string(machine.bufferDword(6)), c.oem);
    bool listed_105h = false;
    const uint32_t list = VesaMachine::Linear(machine.bufferDword(14));
    for (uint32_t at = list; machine.word(at) != 0xFFFF; at += 2) {
      listed_105h |= machine.word(at) == 0x105;
    }
    EXPECT_EQ(listed_105h, c.has_105h) << "1024x768 needs 1 MB and a BIOS that has it";

    const ReportedWindows windows = WindowsOf(machine, 0x100);
    EXPECT_EQ(windows.a_attributes, kWindowReadWrite);
    EXPECT_EQ(windows.b_attributes, 0);
    EXPECT_EQ(windows.granularity_bytes, c.granularity_bytes);
    EXPECT_EQ(windows.size_bytes, 65536u);
    EXPECT_EQ(windows.a_segment, 0xA000);
  }
}

TEST(CardVesaThirdVendors, PatternThroughTheWindowsAndDisplayStart) {
  struct Case {
    const char* card;
    uint16_t mode;
    uint32_t vram_kb, width, height, start_row;
  };
  for (const Case& c : {
           // 3CDh nibbles (and 3CBh past 1 MB), CR23 or CR33 start bits.
           Case{"tseng-et3000", 0x101, 512, 640, 480, 100},
           Case{"tseng-et4000", 0x103, 1024, 800, 600, 300},
           Case{"tseng-et4000w32p", 0x105, 2048, 1024, 768, 1200},
           // B2 (and AE past 1 MB); the start address in 8-byte units.
           Case{"ati-18800", 0x101, 512, 640, 480, 100},
           Case{"ati-28800-6", 0x103, 1024, 800, 600, 300},
           Case{"ati-mach32-6", 0x105, 2048, 1024, 768, 1200},
           Case{"ati-mach64", 0x105, 2048, 1024, 768, 1200},
           // SR E8 in 4 KB units; the older chips' F9, Misc Output bit 5 and F6.
           Case{"video7-vram2", 0x103, 1024, 800, 600, 300},
           Case{"video7-208-13", 0x101, 512, 640, 480, 100},
           // SR06.
           Case{"genoa-6400", 0x101, 512, 640, 480, 100},
       }) {
    SCOPED_TRACE(std::string(c.card) + " mode " + std::to_string(c.mode));
    VesaMachine machine{c.card, c.vram_kb};
    CheckModePictureAndPanning(machine, c.mode, c.width, c.height, c.start_row);
  }
}

TEST(CardVesaThirdVendors, ModeSetTurnsOnThePackedPathAndTextModeTurnsItOff) {
  struct Case {
    const char* card;
    uint16_t port;
    uint8_t index, bit;
  };
  for (const Case& c :
       {Case{"tseng-et4000", 0x3C4, 0x07, 0x02}, Case{"ati-28800-6", 0x1CE, 0xB0, 0x20},
        Case{"video7-216f", 0x3C4, 0xFC, 0x04}, Case{"genoa-6400", 0x3C4, 0x07, 0x01}}) {
    SCOPED_TRACE(c.card);
    VesaMachine machine{c.card};
    ASSERT_EQ(machine.setMode(0x101), kVbeOk);
    EXPECT_EQ(Reg(machine, c.port, c.index) & c.bit, c.bit);
    EXPECT_NEAR(machine.pc->vga().timing().refreshHz(), 59.9, 1.0);
    ASSERT_EQ(machine.call(0x4F05, 0x0000, 0, 3).ax, kVbeOk);
    EXPECT_EQ(machine.call(0x4F05, 0x0100).dx, 3) << "the bank reads back";
    ASSERT_EQ(machine.setMode(0x03), kVbeOk);
    EXPECT_EQ(Reg(machine, c.port, c.index) & c.bit, 0);
    EXPECT_EQ(machine.call(0x4F05, 0x0100).dx, 0);
    EXPECT_EQ(machine.pc->card().displayExtensions().dot_clock_hz, 0u);
  }
}

TEST(CardVesaThirdVendors, Video7BiosAnswersItsOwnQueries) {
  VesaMachine machine{"video7-vram2", 512};
  const Vbe installed = machine.call(0x6F00);
  EXPECT_EQ(installed.bx, 0x5637) << "'V7'";
  const Vbe memory = machine.call(0x6F07);
  EXPECT_EQ(memory.ax & 0xFF, 0x6F);
  EXPECT_EQ(memory.ax >> 8, 0x82) << "two 256 KB units of VRAM";
}

}  // namespace
}  // namespace vpc::testing
