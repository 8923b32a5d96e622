// What a program sees of the Cirrus Logic 54xx beyond banks and keys: the hidden DAC
// register, SR14-SR18, the BitBLT and colour-expansion registers, the attribute
// controller read-back in CR24/CR26, GR05 bit 2 and the power-on clocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string_view>

#include "card_test_rig.h"

namespace vpc::testing {
namespace {

constexpr uint16_t kDacMask = 0x3C6;
constexpr uint16_t kAttribute = 0x3C0;

void Unlock(CardRig& rig) { rig.write(kSequencer, 0x06, 0x12); }

// Four reads of 3C6h open the hidden register for the next read or write of 3C6h.
uint8_t ReadHidden(CardRig& rig) {
  for (int read = 0; read < 4; ++read) rig.in(kDacMask);
  return rig.in(kDacMask);
}
void WriteHidden(CardRig& rig, uint8_t value) {
  for (int read = 0; read < 4; ++read) rig.in(kDacMask);
  rig.out(kDacMask, value);
}

TEST(Cirrus54HiddenDac, FifthAccessReachesItOnTheChipsThatHaveIt) {
  struct Case {
    std::string_view card;
    bool hidden;
  };
  for (const Case& c :
       {Case{"cirrus-gd5430", true}, Case{"cirrus-gd5436", true}, Case{"cirrus-gd5420", true},
        Case{"cirrus-gd5402", false}, Case{"cirrus-gd6215", false}, Case{"vga", false}}) {
    SCOPED_TRACE(c.card);
    CardRig rig = RigForCard(c.card);
    EXPECT_EQ(ReadHidden(rig), c.hidden ? 0x00 : 0xFF);
    WriteHidden(rig, 0xE5);
    EXPECT_EQ(rig.core().dac().readMask(), c.hidden ? 0xFF : 0xE5) << "the pixel mask";
    EXPECT_EQ(ReadHidden(rig), 0xE5);
    // Reading the mask four times and no more leaves it readable as the mask.
    for (int read = 0; read < 4; ++read) EXPECT_EQ(rig.in(kDacMask), c.hidden ? 0xFF : 0xE5);
  }
}

TEST(Cirrus54HiddenDac, OtherDacPortsAndMaskWritesStartTheCountAgain) {
  struct Case {
    const char* what;
    uint16_t port;  // accessed after three reads of 3C6h
    bool write;
  };
  for (const Case& c : {Case{"3C7h read", 0x3C7, false}, Case{"3C8h read", 0x3C8, false},
                        Case{"3C8h write", 0x3C8, true}, Case{"3C9h read", 0x3C9, false},
                        Case{"3C6h write", kDacMask, true}}) {
    SCOPED_TRACE(c.what);
    CardRig rig = RigForCard("cirrus-gd5430");
    WriteHidden(rig, 0x5A);
    for (int read = 0; read < 3; ++read) rig.in(kDacMask);
    if (c.write) {
      rig.out(c.port, 0xFF);
    } else {
      rig.in(c.port);
    }
    // Two more reads are the first two of a new count: the fifth still reads the mask.
    rig.in(kDacMask);
    rig.in(kDacMask);
    EXPECT_EQ(rig.in(kDacMask), 0xFF);
    rig.in(kDacMask);
    EXPECT_EQ(rig.in(kDacMask), 0x5A) << "the fifth read of the new count";
  }
}

TEST(Cirrus54HiddenDac, DirectColourModesAreNotShownAsPalettePixels) {
  CardRig rig = RigForCard("cirrus-gd5430");
  rig.core().loadStandardMode(0x13);
  EXPECT_EQ(rig.core().snapshot().kind, DisplayKind::packed_8bpp);
  WriteHidden(rig, 0x80);
  EXPECT_EQ(rig.core().snapshot().kind, DisplayKind::unsupported);
  WriteHidden(rig, 0x00);
  EXPECT_EQ(rig.core().snapshot().kind, DisplayKind::packed_8bpp);
}

// Register, value written with the extensions open, what it reads back; 00h where the
// chip has no register there.
struct Readback {
  uint16_t port;
  uint8_t index;
  uint8_t written;
  uint8_t reads;
};

void ExpectReadbacks(std::string_view card, std::initializer_list<Readback> cases) {
  SCOPED_TRACE(card);
  CardRig rig = RigForCard(card);
  for (const Readback& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.port << " index " << int(c.index));
    const uint8_t before = rig.read(c.port, c.index);
    rig.write(c.port, c.index, c.written);
    EXPECT_EQ(rig.read(c.port, c.index), before) << "locked";
    Unlock(rig);
    rig.write(c.port, c.index, c.written);
    EXPECT_EQ(rig.read(c.port, c.index), c.reads);
    rig.write(kSequencer, 0x06, 0x00);
  }
}

TEST(Cirrus54Registers, ScratchPadsAndConfigurationFromTheGd5426On) {
  ExpectReadbacks("cirrus-gd5430", {{kSequencer, 0x14, 0x5A, 0x5A},
                                    {kSequencer, 0x15, 0xA5, 0xA5},
                                    {kSequencer, 0x16, 0x3C, 0x3C},
                                    {kSequencer, 0x17, 0x00, 0x38},  // bits 3-5: ISA straps
                                    {kSequencer, 0x17, 0xFF, 0xFF},
                                    {kSequencer, 0x18, 0x81, 0x81}});
  ExpectReadbacks("cirrus-gd5424",
                  {{kSequencer, 0x14, 0x5A, 0x00}, {kSequencer, 0x17, 0xFF, 0x00}});
}

TEST(Cirrus54Registers, BitBltRegistersHoldTheirFieldWidths) {
  ExpectReadbacks("cirrus-gd5426", {{kGraphics, 0x10, 0x77, 0x77},
                                    {kGraphics, 0x11, 0x88, 0x88},
                                    {kGraphics, 0x20, 0xFF, 0xFF},
                                    {kGraphics, 0x21, 0xFF, 0x07},
                                    {kGraphics, 0x23, 0xFF, 0x03},
                                    {kGraphics, 0x25, 0xFF, 0x0F},
                                    {kGraphics, 0x2A, 0xFF, 0x1F},
                                    {kGraphics, 0x2E, 0xFF, 0x1F},
                                    {kGraphics, 0x30, 0xC1, 0xC1},
                                    {kGraphics, 0x32, 0x0D, 0x0D},
                                    {kGraphics, 0x2F, 0x12, 0x00},
                                    {kGraphics, 0x34, 0x12, 0x00},
                                    {kGraphics, 0x12, 0x12, 0x00}});
  ExpectReadbacks("cirrus-gd5434", {{kGraphics, 0x21, 0xFF, 0x1F},
                                    {kGraphics, 0x23, 0xFF, 0x07},
                                    {kGraphics, 0x27, 0xFF, 0x1F},
                                    {kGraphics, 0x2A, 0xFF, 0x3F},
                                    {kGraphics, 0x34, 0x12, 0x00}});
  ExpectReadbacks("cirrus-gd5436", {{kGraphics, 0x12, 0x12, 0x12},
                                    {kGraphics, 0x15, 0x34, 0x34},
                                    {kGraphics, 0x2F, 0xFF, 0x7F},
                                    {kGraphics, 0x33, 0x04, 0x04},
                                    {kGraphics, 0x34, 0x56, 0x56},
                                    {kGraphics, 0x39, 0x78, 0x78}});
  ExpectReadbacks("cirrus-gd5424", {{kGraphics, 0x10, 0x77, 0x00}, {kGraphics, 0x20, 0xFF, 0x00}});
}

TEST(Cirrus54Registers, StartedBitBltIsOverAtOnceAndResetHolds) {
  // GR31: bit 1 start (no engine runs, so the BitBLT is done at once), bit 2 reset,
  // bit 7 autostart on the GD-5436; bits 0 and 3 report a running BitBLT.
  ExpectReadbacks("cirrus-gd5430", {{kGraphics, 0x31, 0x02, 0x00},
                                    {kGraphics, 0x31, 0x04, 0x04},
                                    {kGraphics, 0x31, 0xFF, 0x04}});
  ExpectReadbacks("cirrus-gd5436", {{kGraphics, 0x31, 0xFF, 0x84}});
}

TEST(Cirrus54Registers, Cr24AndCr26ReadTheAttributeControllerState) {
  CardRig rig = RigForCard("cirrus-gd5430");
  rig.in(0x3DA);  // the flip-flop to the index
  EXPECT_EQ(rig.read(kCrtc, 0x24), 0x00);
  rig.out(kAttribute, 0x31);  // index 11h with the palette address source
  EXPECT_EQ(rig.read(kCrtc, 0x24), 0x80) << "the next write is data";
  EXPECT_EQ(rig.read(kCrtc, 0x26), 0x31);
  rig.out(kAttribute, 0x05);  // the data
  EXPECT_EQ(rig.read(kCrtc, 0x24), 0x00);
  EXPECT_EQ(rig.read(kCrtc, 0x26), 0x31);
  rig.out(kAttribute, 0x0E);
  EXPECT_EQ(rig.read(kCrtc, 0x26), 0x0E);
  // Read-only, locked or not, and reading does not move the flip-flop.
  Unlock(rig);
  rig.write(kCrtc, 0x24, 0x00);
  rig.write(kCrtc, 0x26, 0x3F);
  EXPECT_EQ(rig.read(kCrtc, 0x24), 0x80);
  EXPECT_EQ(rig.read(kCrtc, 0x26), 0x0E);
  // Another chip that decodes these indexes has no such registers.
  CardRig other = RigForCard("wd-90c31");
  other.out(kAttribute, 0x31);
  EXPECT_EQ(other.read(kCrtc, 0x24), 0x00);
  EXPECT_EQ(other.read(kCrtc, 0x26), 0x00);
}

TEST(Cirrus54Registers, Gr05KeepsWriteModeBit2) {
  struct Case {
    std::string_view card;
    uint8_t reads_ff;
  };
  for (const Case& c : {Case{"cirrus-gd5430", 0x7F}, Case{"cirrus-gd5402", 0x7F}, Case{"vga", 0x7B},
                        Case{"wd-pvga1a", 0x7B}}) {
    SCOPED_TRACE(c.card);
    CardRig rig = RigForCard(c.card);
    rig.write(kGraphics, 0x05, 0xFF);
    EXPECT_EQ(rig.read(kGraphics, 0x05), c.reads_ff);
    rig.write(kGraphics, 0x05, 0x04);
    EXPECT_EQ(rig.read(kGraphics, 0x05), c.reads_ff & 0x04);
  }
}

// f = 14.31818 MHz x numerator / divisor, the divisor bits 1-5 of the denominator register,
// doubled when its bit 0 is set.
double ClockMhz(uint8_t numerator, uint8_t denominator) {
  const int divisor = ((denominator >> 1) & 0x1F) * ((denominator & 1) ? 2 : 1);
  return 14.31818 * (numerator & 0x7F) / divisor;
}

TEST(Cirrus54Registers, PowerOnClocksAreTheDataSheets) {
  const double expected_mhz[] = {25.227, 28.325, 41.165, 36.082};
  for (std::string_view card : {"cirrus-gd5426", "cirrus-gd5430", "cirrus-gd5436"}) {
    SCOPED_TRACE(card);
    CardRig rig = RigForCard(card);
    for (int clock = 0; clock < 4; ++clock) {
      SCOPED_TRACE(clock);
      const double mhz = ClockMhz(rig.read(kSequencer, uint8_t(0x0B + clock)),
                                  rig.read(kSequencer, uint8_t(0x1B + clock)));
      EXPECT_NEAR(mhz, expected_mhz[clock], 0.005);
    }
    EXPECT_NEAR(14.31818 * rig.read(kSequencer, 0x1F) / 8, 50.11, 0.01) << "MCLK";
  }
}

}  // namespace
}  // namespace vpc::testing
