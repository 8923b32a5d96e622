// The chips' display-start and line-length routines after SetBankingMethod: the rendered
// picture starts at the byte offset asked for, high bits included, and rows lie the
// asked-for width apart; and the routines that keep shadows write a register only when
// its value changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "bank_fixture.h"
#include "machine/cards/extended_card.h"
#include "svga/chips/banking_method.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/register_access.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/ports.h"

namespace chips_test {
namespace {

using svga::chip_driver;

struct StartCase {
  const char* card;
  uint32_t vram_kb;
  std::vector<uint32_t> offsets;  // byte offsets, multiples of 4 (no pixel panning)
  void (*prepare)() = nullptr;    // what the mode set left in the chip's registers
};

// The Oak packed 256-colour modes, in which the start address counts eight bytes (the
// "19 bit" routines).
void OakPackedMode() { svga::writeIndexed(0x3DE, 0x12, 0x01); }
void Oak87PackedMode() { svga::writeIndexed(0x3DE, 0x21, 0x04); }

class DisplayStartTest : public BankTest {
 protected:
  // The first row of the picture and the start of the second show the bytes from `offset`.
  void expectPictureAt(uint32_t offset) {
    const vpc::DisplaySnapshot snapshot = display();
    EXPECT_EQ(snapshot.start_byte, offset);
    const vpc::Frame frame = render();
    ASSERT_TRUE(frame.graphics);
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(frame.pixel(x, 0), RenderedColour(PatternAt((offset + x) % vramBytes())))
          << "x " << x;
    }
    EXPECT_EQ(frame.pixel(0, 1),
              RenderedColour(PatternAt((offset + snapshot.line_bytes) % vramBytes())));
  }
};

TEST_F(DisplayStartTest, PictureStartsAtTheOffsetIncludingTheExtensionBits) {
  const std::initializer_list<StartCase> cases = {
      // Offset bits 18-20 in CR1B, bit 21 in CR1D.
      {"cirrus-gd5434", 4096, {0x12340, 0x40000, 0x80010, 0x100000, 0x200400, 0x3FF000, 0x40}},
      {"cirrus-gd5426", 2048, {0x40000, 0x180000, 0x1000}},
      {"cirrus-gd5422", 1024, {0xC0000, 0x40008, 0x0}},
      {"cirrus-avga2", 512, {0x40000, 0x3FFF0, 0x4}},
      // GR7C holds bits 18-25.
      {"cirrus-gd6420", 1024, {0xC0000, 0x40000, 0x200}},
      // PR3 bits 3-4 (18-19), CR3E bit 6 (20) on the 90C33.
      {"wd-90c31", 1024, {0xC0000, 0x80000, 0x40020, 0x10}},
      {"wd-90c33", 2048, {0x100000, 0x1C0000, 0x40000, 0x8}},
      // XR0C bits 0-1.
      {"ct-65530", 1024, {0xC0000, 0x40000, 0x400}},
      // GR42 bits 2-3.
      {"compaq-qv1280", 2048, {0xC0000, 0x80000, 0x4000}},
      // CR20 bits 0-1 (0-2 on the 2301), start in 8-byte units.
      {"al-2101", 1024, {0x80000, 0xC0008, 0x10}},
      {"al-2301", 2048, {0x180000, 0x100008, 0x80000}},
      // CR19 bits 4 and 6 (GR0C bit 4 clear: 4-byte units).
      {"rt-3105", 1024, {0xC0000, 0x40004, 0x80000}},
      // GR1C bits 0-1 (GR0C bit 5 clear).
      {"ahead-b", 1024, {0xC0000, 0x40004}},
      // GR21 bits 0-2.
      {"primus-2000", 2048, {0x1C0000, 0x40004, 0x100000}},
      // CR1E bit 5; CR27 bits 0-1 on family 10.
      {"tr-8900c", 1024, {0x40000, 0x7FFFC, 0x4}},
      {"tr-8900cl", 1024, {0xC0000, 0x80004, 0x40000}},
      // CR31 bits 4-5 (18-19), CR51 bit 0 (20) on the 801 and later.
      {"s3-86c911", 1024, {0xC0000, 0x40000, 0x10}},
      {"s3-86c928", 2048, {0x100000, 0x1C0000, 0x40000, 0x8}},
      // SR31 bits 0-3 (18-21).
      {"ncr-77c22e", 1024, {0xC0000, 0x40000, 0x80010, 0x4}},
      // SR F1 bits 0-1 (18-19).
      {"mxic-86010", 1024, {0xC0000, 0x40000, 0x80010, 0x4}},
      // OAK 14 bit 3 (19), OAK 16 bit 3 (20); OAK 17 (19-26) on the 083/087.
      {"oak-077", 1024, {0xC0000, 0x80000, 0x40010, 0x8}, OakPackedMode},
      {"oak-087", 2048, {0x1C0000, 0x100000, 0x80010, 0x8}, Oak87PackedMode},
      // CR23 bit 1 (18) on the ET3000, CR33 bits 0-1 (18-19) or 0-3 (18-21) later.
      {"tseng-et3000", 512, {0x40000, 0x7FFFC, 0x4}},
      {"tseng-et4000", 1024, {0xC0000, 0x40000, 0x10}},
      {"tseng-et4000w32p", 2048, {0x100000, 0x1C0000, 0x40000, 0x8}},
      // SR F6 bits 4-5.
      {"video7-vram2", 1024, {0xC0000, 0x40000, 0x20}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.card);
    start(c.card, c.vram_kb);
    if (c.prepare != nullptr) c.prepare();
    // The Cirrus Logic BIOS leaves CR1B bit 1 (the extended address wrap) set in its
    // extended modes; without it the display wraps at 256 KB.
    if (std::string(c.card).rfind("cirrus-gd54", 0) == 0 || std::string(c.card) == "cirrus-avga2") {
      dynamic_cast<vpc::ExtendedCard&>(bench().card())
          .setExtensionRegister(vpc::VgaUnit::crtc, 0x1B, 0x02);
    }
    ASSERT_EQ(svga::SetBankingMethod(0), 0);
    ASSERT_NE(chip_driver.displayStartRoutine, nullptr);
    for (uint32_t offset : c.offsets) {
      SCOPED_TRACE(offset);
      ASSERT_LT(offset, 1u << chip_driver.displayStartBits);
      chip_driver.displayStartRoutine(offset);
      expectPictureAt(offset);
    }
  }
}

TEST_F(DisplayStartTest, InterruptsAreOnAgainAfterwards) {
  for (const char* card :
       {"cirrus-gd5434", "wd-90c33",   "ct-65530",  "compaq-qv1024", "al-2101",      "ahead-b",
        "primus-2000",   "rt-3105",    "tr-8900cl", "s3-86c924",     "s3-86c864",    "ncr-77c22e",
        "mxic-86010",    "oak-077",    "oak-087",   "tseng-et4000",  "video7-vram2", "genoa-6400",
        "everex-ev657",  "umc-85c408", "hmc-86304", "weitek-5186"}) {
    SCOPED_TRACE(card);
    start(card);
    ASSERT_EQ(svga::SetBankingMethod(0), 0);
    chip_driver.displayStartRoutine(0x40000);
    EXPECT_TRUE(bench().interruptFlag());
    // A caller that runs with interrupts off keeps them off.
    bench().setInterruptFlag(false);
    chip_driver.displayStartRoutine(0x40000);
    EXPECT_FALSE(bench().interruptFlag());
    bench().setInterruptFlag(true);
  }
}

struct LineCase {
  const char* card;
  std::vector<uint32_t> widths;  // bytes per line
};

TEST_F(DisplayStartTest, ScanlineRoutineSetsTheRowDistance) {
  const std::initializer_list<LineCase> cases = {
      {"cirrus-gd5434", {1000, 1024, 2040, 640}},
      {"cirrus-gd6440", {1040, 800}},
      {"wd-90c33", {1320, 1000}},
      {"ct-65545", {1064, 648}},
      {"al-2228", {1000, 800}},
      {"rt-3105", {1000, 1600}},
      {"primus-2000", {1000, 2040}},
      {"s3-86c928", {1024, 2040, 640}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.card);
    start(c.card);
    ASSERT_EQ(svga::SetBankingMethod(0), 0);
    chip_driver.displayStartRoutine(0);
    for (uint32_t width : c.widths) {
      SCOPED_TRACE(width);
      chip_driver.scanlineRoutine(width);
      EXPECT_EQ(display().line_bytes, width);
      expectPictureAt(0);
    }
  }
}

// The Compaq counts its offset register in four-byte units ("K4") with a ninth bit in
// GR42 bit 0. In a CRTC that counts words, a row is then exactly the width.
TEST_F(DisplayStartTest, CompaqLineLengthUsesTheNinthOffsetBit) {
  start("compaq-qv1280");
  ASSERT_EQ(svga::SetBankingMethod(0), 0);
  svga::clearIndexedBits(0x3D4, 0x14, 0x40);  // no doubleword addressing
  svga::clearIndexedBits(0x3D4, 0x17, 0x40);  // word mode
  for (uint32_t width : {1024u, 1000u, 2044u, 640u}) {
    SCOPED_TRACE(width);
    chip_driver.scanlineRoutine(width);
    EXPECT_EQ(bench().core().lineOffset(), width / 4);
    EXPECT_EQ(svga::readIndexed(0x3CE, 0x42) & 0x01, (width / 4) >> 8);
    EXPECT_EQ(display().line_bytes, width);
  }
}

// --- Shadowed registers ---------------------------------------------------------------

// Writes of one indexed register in the port log (16-bit OUTs, as the routines make them).
int WritesTo(const std::vector<PortAccess>& log, uint16_t port, uint8_t index) {
  int writes = 0;
  for (const PortAccess& access : log) {
    if (access.access == Access::write && access.word && access.port == port &&
        (access.word_value & 0xFF) == index) {
      ++writes;
    }
  }
  return writes;
}

struct ShadowStep {
  uint32_t argument;
  int writes;  // of the shadowed register
};

struct ShadowCase {
  const char* card;
  const char* routine;
  uint16_t port;
  uint8_t index;
  std::vector<ShadowStep> steps;
};

std::function<void(uint32_t)> RoutineNamed(const std::string& name) {
  if (name == "start") return [](uint32_t v) { chip_driver.displayStartRoutine(v); };
  if (name == "write") return [](uint32_t v) { chip_driver.chipWriteBank(int32_t(v)); };
  if (name == "read") return [](uint32_t v) { chip_driver.chipReadBank(int32_t(v)); };
  return [](uint32_t v) { chip_driver.chipBothBanks(int32_t(v)); };
}

TEST_F(DisplayStartTest, ShadowedRegistersAreWrittenOnlyWhenTheyChange) {
  const std::initializer_list<ShadowCase> cases = {
      // CR1B: offset bits 18-20.
      {"cirrus-gd5434",
       "start",
       0x3D4,
       0x1B,
       {{0x40000, 1}, {0x40400, 0}, {0x7FFFC, 0}, {0x80000, 1}, {0x0, 1}, {0x100, 0}}},
      // CR1D: offset bit 21.
      {"cirrus-gd5434", "start", 0x3D4, 0x1D, {{0x40000, 0}, {0x200000, 1}, {0x240000, 0}, {0, 1}}},
      // SR14 bits 7 and 6: bank bit 8 of the write and the read bank.
      {"wd-90c33", "write", 0x3C4, 0x14, {{5, 0}, {0x105, 1}, {0x1FF, 0}, {0x0FF, 1}}},
      {"wd-90c33", "read", 0x3C4, 0x14, {{0x100, 1}, {0x101, 0}, {0x0, 1}}},
      {"wd-90c33", "both", 0x3C4, 0x14, {{0x100, 1}, {0x180, 0}, {0x7F, 1}, {0x7E, 0}}},
      // CR51 bits 2-3: bank bits 4-5 of the S3 801 and later with more than 1 MB.
      {"s3-86c928", "write", 0x3D4, 0x51, {{5, 0}, {0x15, 1}, {0x1F, 0}, {0x25, 1}, {0x05, 1}}},
  };
  for (const ShadowCase& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " " + c.routine);
    start(c.card);
    ASSERT_EQ(svga::SetBankingMethod(0), 0);
    const auto routine = RoutineNamed(c.routine);
    for (const ShadowStep& step : c.steps) {
      SCOPED_TRACE(step.argument);
      bench().log.clear();
      routine(step.argument);
      EXPECT_EQ(WritesTo(bench().log, c.port, c.index), step.writes);
    }
  }
}

TEST_F(DisplayStartTest, NinthBankBitKeepsTheOtherBitsOfItsRegister) {
  start("wd-90c33");
  svga::writeIndexed(0x3C4, 0x06, 0x48);
  svga::writeIndexed(0x3C4, 0x14, 0x0A);  // PR34's low bits, which the banks must keep
  ASSERT_EQ(svga::SetBankingMethod(2), 0);
  chip_driver.chipBothBanks(0x1F0);
  EXPECT_EQ(svga::readIndexed(0x3C4, 0x14), 0x4A) << "one bank register: PR0A's bit 8 only";
  chip_driver.chipBothBanks(0x10);
  EXPECT_EQ(svga::readIndexed(0x3C4, 0x14), 0x0A);
}

// --- Compaq: the one-bank routine holds when the window gets split after all ---------

TEST_F(DisplayStartTest, CompaqSimplestBankFollowsASplitWindow) {
  struct Case {
    bool coarse;  // GR42 bit 7: 16 KB units on the QVision 1280
    bool split;   // GR40 bit 0 set behind the library's back
    int32_t bank;
    int32_t gr46;
  };
  for (const Case& c : {Case{false, false, 5, 5}, Case{false, true, 5, 13}, Case{true, false, 5, 5},
                        Case{true, true, 5, 7}, Case{true, true, 0xFF, 0x01}}) {
    SCOPED_TRACE(c.bank);
    start("compaq-qv1280");
    svga::writeIndexed(0x3CE, 0x0F, 0x05);
    svga::writeIndexed(0x3CE, 0x42, c.coarse ? 0x80 : 0x00);
    ASSERT_EQ(svga::SetBankingMethod(3), 0) << "both requests: the simplest wins";
    EXPECT_EQ(svga::gs.bank_granularity, c.coarse ? 0x4000 : 0x1000);
    ASSERT_EQ(chip_driver.chipReadBank, chip_driver.chipWriteBank);
    if (c.split) svga::setIndexedBits(0x3CE, 0x40, 0x01);
    svga::writeIndexed(0x3CE, 0x0F, 0x00);  // the routine opens the extensions itself
    chip_driver.chipWriteBank(c.bank);
    EXPECT_EQ(svga::readIndexed(0x3CE, 0x45), c.bank & 0xFF);
    EXPECT_EQ(svga::readIndexed(0x3CE, 0x46), c.gr46);
  }
}

// --- Everex, UMC, HMC, Weitek: in the chip's own 256-colour mode, as its BIOS sets it ---

struct PackedStartCase {
  const char* card;
  std::function<void()> packed_mode;  // what the BIOS mode set leaves
  std::vector<uint32_t> offsets;
  std::vector<uint32_t> widths;
};

void EverexPackedMode() { svga::setIndexedBits(0x3C4, 0x08, 0x04); }

void UmcPackedMode() {
  svga::OutByte(0x3BF, 0xAC);
  svga::setIndexedBits(0x3C4, 0x08, 0x01);
}

// Unlocked, SR12 bit 0, and the CRTC in word mode.
void WeitekPackedMode() {
  const uint8_t protection = svga::readIndexed(0x3C4, 0x11);
  svga::writeIndexed(0x3C4, 0x11, protection);
  svga::writeIndexed(0x3C4, 0x11, protection);
  svga::writeIndexed(0x3C4, 0x11, protection & ~0x20);
  svga::setIndexedBits(0x3C4, 0x12, 0x01);
  svga::clearIndexedBits(0x3D4, 0x14, 0x40);
  svga::clearIndexedBits(0x3D4, 0x17, 0x40);
}

TEST_F(DisplayStartTest, StartAndLineLengthInTheChipsOwnMode) {
  const std::initializer_list<PackedStartCase> cases = {
      // Eight-byte start units: CR33 bit 1 is offset bit 19.
      {"umc-85c408", UmcPackedMode, {0x80000, 0xFFFF8, 0x40008, 0x10}, {1024, 800}},
      // SRE7 bit 0 (eight-byte units) picks the 20-bit routine, SRED bit 0 = offset bit 19.
      {"hmc-86304", [] { svga::setIndexedBits(0x3C4, 0xE7, 0x01); }, {0x40000, 0x7FFF8}, {640}},
      // Without it, four-byte units: SRED bit 0 = offset bit 18.
      {"hmc-86304", [] {}, {0x40000, 0x7FFFC, 0x4}, {1000}},
      {"everex-ev657", EverexPackedMode, {0x3FFFC, 0x12340}, {640, 1000}},
      // Word mode: "K4" line lengths, the start within the VGA's 18 bits.
      {"weitek-5186", WeitekPackedMode, {0x3FFFC, 0x12340}, {1000, 640, 1020}},
      {"weitek-p9000", WeitekPackedMode, {0x20000}, {800}},
  };
  for (const PackedStartCase& c : cases) {
    SCOPED_TRACE(c.card);
    start(c.card);
    c.packed_mode();
    ASSERT_EQ(svga::SetBankingMethod(0), 0);
    for (uint32_t offset : c.offsets) {
      SCOPED_TRACE(offset);
      if (chip_driver.displayStartBits != 0) {
        ASSERT_LT(offset, 1u << chip_driver.displayStartBits);
      }
      chip_driver.displayStartRoutine(offset);
      expectPictureAt(offset);
    }
    for (uint32_t width : c.widths) {
      SCOPED_TRACE(width);
      chip_driver.scanlineRoutine(width);
      EXPECT_EQ(display().line_bytes, width);
    }
  }
}

}  // namespace
}  // namespace chips_test
