// The ATI, Tseng, Video Seven and Genoa set-ups and routines where they differ from the
// common shape: Tseng's banks that are always apart, its key, the bits the routines keep,
// the registers written only on a change, and the 8-byte start unit of the packed modes.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "bank_fixture.h"
#include "machine/cards/video7.h"
#include "svga/banking/bank_tracking.h"
#include "svga/chips/banking_method.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/register_access.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/ports.h"

namespace chips_test {
namespace {

using svga::chip_driver;
using svga::chip_identity;
using svga::gs;

class ThirdVendorBankTest : public BankTest {
 protected:
  int byteWritesTo(uint16_t port) const {
    int writes = 0;
    for (const PortAccess& access : const_cast<ThirdVendorBankTest*>(this)->bench().log) {
      if (access.access == Access::write && !access.word && access.port == port) ++writes;
    }
    return writes;
  }
};

TEST_F(ThirdVendorBankTest, TsengKeepsReadAndWriteBanksApartWhateverTheMethod) {
  for (const char* card : {"tseng-et3000", "tseng-et4000", "tseng-et4000w32p"}) {
    for (int32_t method = 0; method < 4; ++method) {
      SCOPED_TRACE(std::string(card) + " method " + std::to_string(method));
      start(card);
      ASSERT_EQ(svga::SetBankingMethod(method), 0);
      EXPECT_EQ(chip_identity.ChipFlags & 0xFF, 0u) << "no window flags";
      EXPECT_EQ(gs.bank_size, 0x10000);
      EXPECT_EQ(gs.bank_granularity, 0x10000);
      EXPECT_NE(chip_driver.chipReadBank, chip_driver.chipWriteBank);
      // The set-up applies the extension key again: the probe had closed it.
      EXPECT_EQ(svga::InByte(0x3BF), 0x03);
      EXPECT_EQ(svga::InByte(0x3D8), 0xA0);
      svga::setWriteBank(5);
      svga::setReadBank(2);
      const uint8_t select = svga::InByte(0x3CD);
      if (chip_identity.ChipFamily == 7) {
        EXPECT_EQ(select & 0x3F, 0x15);
      } else {
        EXPECT_EQ(select, 0x25);
      }
    }
  }
}

TEST_F(ThirdVendorBankTest, Et3000BothBanksKeepTheSegmentConfiguration) {
  start("tseng-et3000");
  svga::OutByte(0x3CD, 0x40);
  ASSERT_EQ(svga::SetBankingMethod(0), 0);
  chip_driver.chipBothBanks(5);
  EXPECT_EQ(svga::InByte(0x3CD), 0x6D);
  chip_driver.chipWriteBank(0x0B);  // three bits: bank 3
  EXPECT_EQ(svga::InByte(0x3CD), 0x6B);
}

TEST_F(ThirdVendorBankTest, W32WritesThe3CBhBitsOnlyWhenTheyChange) {
  struct Step {
    int32_t bank;
    int writes;
    uint8_t value;  // 3CBh afterwards
  };
  struct Case {
    const char* routine;
    std::vector<Step> steps;
  };
  const std::initializer_list<Case> cases = {
      {"write", {{5, 0, 0x00}, {0x15, 1, 0x01}, {0x1F, 0, 0x01}, {0x25, 1, 0x02}, {0, 1, 0x00}}},
      {"read", {{0x10, 1, 0x10}, {0x1A, 0, 0x10}, {0x30, 1, 0x30}, {0x3F, 0, 0x30}}},
      {"both", {{0x00, 1, 0x00}, {0x00, 1, 0x00}, {0x21, 1, 0x22}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    start("tseng-et4000w32p");
    ASSERT_EQ(svga::SetBankingMethod(0), 0);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.bank);
      bench().log.clear();
      if (std::string(c.routine) == "write") {
        chip_driver.chipWriteBank(step.bank);
      } else if (std::string(c.routine) == "read") {
        chip_driver.chipReadBank(step.bank);
      } else {
        chip_driver.chipBothBanks(step.bank);
      }
      EXPECT_EQ(byteWritesTo(0x3CB), step.writes);
      EXPECT_EQ(byteWritesTo(0x3CD), 1) << "3CDh is always written";
      EXPECT_EQ(svga::InByte(0x3CB), step.value);
    }
  }
}

TEST_F(ThirdVendorBankTest, AtiFourBitBothBanksLayout) {
  start("ati-28800-6");
  ASSERT_EQ(svga::SetBankingMethod(0), 0);
  chip_driver.chipBothBanks(9);
  // Write bank in bits 1-4 (1001b), read bank bits 0-2 in bits 5-7 (001b), bit 3 in bit 0.
  EXPECT_EQ(svga::readIndexed(0x1CE, 0xB2), 0x33);
  EXPECT_EQ(svga::readIndexed(0x1CE, 0xBE) & 0x08, 0x08);
  ASSERT_EQ(svga::SetBankingMethod(2), 0);
  EXPECT_EQ(svga::readIndexed(0x1CE, 0xBE) & 0x08, 0x00) << "one bank for both";
}

TEST_F(ThirdVendorBankTest, MachBanksAboveOneMegabyteThroughAE) {
  start("ati-mach32", 2048);
  ASSERT_EQ(svga::SetBankingMethod(0), 0);
  chip_driver.chipWriteBank(0x1B);
  chip_driver.chipReadBank(0x16);
  EXPECT_EQ(svga::readIndexed(0x1CE, 0xAE), 0x05);
  EXPECT_EQ(svga::readIndexed(0x1CE, 0xB2), 0xD6);
  gs.w_window[0] = 0x77;
  (void)svga::InByte(0x3CC);
  EXPECT_EQ(videoByte(0x1B0000), 0x77);
  EXPECT_EQ(gs.r_window[1], PatternAt(0x160001));
}

// The packed modes count the start address in 8-byte units: the 19-bit routine and the
// chip's bits above it.
TEST_F(ThirdVendorBankTest, PackedModeStartsAtTheOffsetIn8ByteUnits) {
  struct Case {
    const char* card;
    uint32_t vram_kb;
    void (*packed_mode)();
    std::vector<uint32_t> offsets;
  };
  const auto ati_packed = [] { svga::setIndexedBits(0x1CE, 0xB0, 0x20); };
  const auto genoa_packed = [] { svga::setIndexedBits(0x3C4, 0x07, 0x01); };
  const std::initializer_list<Case> cases = {
      // B0 bits 6-7 (offset bits 19-20).
      {"ati-18800", 512, ati_packed, {0x40000, 0x7FFF8, 0x8}},
      // B0 bit 6 and A3 bit 4.
      {"ati-28800-6", 1024, ati_packed, {0xC0000, 0x80000, 0x40008}},
      // AD bits 2-3 (offset bits 21-22) as well.
      {"ati-mach32", 2048, ati_packed, {0x100000, 0x1C0000, 0x40000}},
      {"ati-mach64", 4096, ati_packed, {0x200000, 0x3FFF00, 0x180000}},
      // No extension bits: 16 bits of 8 bytes reach the whole 512 KB.
      {"genoa-6400", 512, genoa_packed, {0x40000, 0x7FFF8, 0x10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    start(c.card, c.vram_kb);
    c.packed_mode();
    ASSERT_EQ(svga::SetBankingMethod(0), 0);
    for (uint32_t offset : c.offsets) {
      SCOPED_TRACE(offset);
      ASSERT_LT(offset, 1u << chip_driver.displayStartBits);
      chip_driver.displayStartRoutine(offset);
      EXPECT_EQ(display().start_byte, offset);
      EXPECT_EQ(display().pixel_panning, 0);
      // Three bytes on: the same start, panned by three pixels.
      chip_driver.displayStartRoutine(offset + 3);
      EXPECT_EQ(display().start_byte, offset);
      EXPECT_EQ(display().pixel_panning, 3);
    }
  }
}

// The Video Seven chips before the 208B bank through SR F9, Misc Output bit 5 and SR F6;
// an unlisted revision is driven that way.
TEST_F(ThirdVendorBankTest, OlderVideo7BankThroughF9MiscAndF6) {
  vpc::Video7Variant variant = vpc::Video7Rows()[0].chip;
  variant.revision = 0x6000;
  ChipBench& machine = attach(vpc::CreateVideo7Card(variant, 512), 512);
  machine.core().loadStandardMode(0x13);
  ASSERT_EQ(svga::DetectChipset(), 1);
  ASSERT_EQ(chip_identity.ChipId, 340);
  gs.total_vram = 512 * 1024;
  svga::writeIndexed(0x3C4, 0x06, 0xEA);
  svga::writeIndexed(0x3C4, 0xF6, 0x30);  // start bits, which the banks keep
  ASSERT_EQ(svga::SetBankingMethod(0), 0);
  EXPECT_EQ(chip_identity.ChipFlags & 0xFF, 0u);
  for (int32_t bank : {0, 1, 2, 3, 5, 6, 7}) {
    SCOPED_TRACE(bank);
    svga::setBothBanks(bank);
    EXPECT_EQ(svga::readIndexed(0x3C4, 0xF9) & 1, bank & 1);
    EXPECT_EQ((svga::InByte(0x3CC) >> 5) & 1, (bank >> 1) & 1);
    EXPECT_EQ(svga::readIndexed(0x3C4, 0xF6), 0x30 | ((bank >> 2) & 3) * 5);
    gs.w_window[0x123] = uint8_t(0xA0 + bank);
    (void)svga::InByte(0x3CC);
    machine.core().memory().synchronize();
    EXPECT_EQ(machine.core().memory().videoMemory().read(uint32_t(bank) * 0x10000 + 0x123),
              0xA0 + bank);
  }
}

}  // namespace
}  // namespace chips_test
