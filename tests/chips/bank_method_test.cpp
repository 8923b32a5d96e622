// SetBankingMethod on each chip family: the windows, sizes and flags each method gives,
// the geometry derived from them, and the cases where nothing or only part is installed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bank_fixture.h"
#include "svga/banking/bank_tracking.h"
#include "svga/chips/banking_method.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/register_access.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/addresses.h"
#include "svga/platform/ports.h"

namespace chips_test {
namespace {

using svga::chip_driver;
using svga::chip_identity;
using svga::gs;

struct MethodCase {
  const char* card;
  uint32_t vram_kb;
  int32_t method;
  int32_t bank_size;
  int32_t granularity;
  uint32_t read_window;
  uint32_t window_flags;  // ChipFlags byte 0 and card_flags bits 10h/20h
};

void PrintTo(const MethodCase& c, std::ostream* out) { *out << c.card << " method " << c.method; }

std::string MethodCaseName(const ::testing::TestParamInfo<MethodCase>& info) {
  std::string name = std::string(info.param.card) + "_method" + std::to_string(info.param.method);
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

constexpr uint32_t kDual = svga::kChipDualBanks;
constexpr uint32_t kSeparate = svga::kChipDualBanks | svga::kChipSeparateReadWrite;

class BankMethodTest : public BankTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(BankMethodTest, InstallsTheChipsArrangement) {
  const MethodCase& c = GetParam();
  start(c.card, c.vram_kb);
  // What SetS8Mode left from a VESA BIOS with two windows, one of them reversed.
  gs.card_flags = svga::kCardVesa | svga::kCardDualBanks | svga::kCardSeparateReadWrite |
                  svga::kCardReversedWindows;
  gs.w_bank = 3;
  gs.r_bank = 4;

  ASSERT_EQ(svga::SetBankingMethod(c.method), 0);

  EXPECT_EQ(gs.bank_size, c.bank_size);
  EXPECT_EQ(gs.bank_granularity, c.granularity);
  EXPECT_EQ(svga::PcLinearAddress(gs.w_window), 0xA0000u);
  EXPECT_EQ(svga::PcLinearAddress(gs.r_window), c.read_window);
  EXPECT_EQ(chip_identity.ChipFlags & 0xFF, c.window_flags);
  EXPECT_EQ(gs.card_flags, svga::kCardVesa | c.window_flags);
  EXPECT_EQ(gs.mode_flags, svga::kModeFastBanking);
  EXPECT_EQ(gs.chip_capabilities, (chip_identity.ChipFlags >> 16) & 0xFF);
  EXPECT_EQ(gs.chip_method_requests, 0);
  EXPECT_EQ(chip_identity.ChipFlags & (svga::MethodAttempt64K | svga::MethodSimplest), 0u);

  EXPECT_EQ(gs.bank_mask, c.bank_size - 1);
  EXPECT_EQ(gs.screen_bank_size, c.bank_size);
  EXPECT_EQ(gs.banks_per_window, c.bank_size / c.granularity);
  EXPECT_EQ(1 << gs.pow_adr_to_bank, c.granularity);
  EXPECT_EQ(gs.max_bank, static_cast<int32_t>(c.vram_kb * 1024) / c.granularity - 1);
  EXPECT_EQ(gs.screen_w_window, gs.w_window);
  EXPECT_EQ(gs.screen_r_window, gs.r_window);
  EXPECT_EQ(gs.w_win_start, 0);
  EXPECT_EQ(gs.r_win_start, 0);
  EXPECT_EQ(gs.w_win_end, c.bank_size);
  EXPECT_EQ(gs.r_win_end, c.bank_size);
  EXPECT_EQ(gs.cache_page_size, c.bank_size);
  EXPECT_EQ(gs.cache_page_mask, c.bank_size - 1);
  EXPECT_EQ(1 << gs.cache_page_shift, c.bank_size);
  EXPECT_EQ(gs.w_bank, 0) << "the numbers left from the VESA banking no longer hold";
  EXPECT_EQ(gs.r_bank, 0);

  EXPECT_EQ(gs.writeBankPtr, chip_driver.chipWriteBank);
  EXPECT_EQ(gs.readBankPtr, chip_driver.chipReadBank);
  EXPECT_EQ(gs.bothBankPtr, chip_driver.chipBothBanks);
  ASSERT_NE(chip_driver.chipBothBanks, nullptr);
  if (c.window_flags == 0) {
    EXPECT_EQ(chip_driver.chipReadBank, chip_driver.chipWriteBank);
    EXPECT_EQ(chip_driver.chipBothBanks, chip_driver.chipWriteBank);
  } else {
    EXPECT_NE(chip_driver.chipReadBank, chip_driver.chipWriteBank);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Families, BankMethodTest,
    ::testing::Values(
        // Cirrus Logic 54xx: two 32 KB windows unless asked otherwise, 16 KB units from
        // the GD-5426 on; the AVGA2's GR0B bit 0 does not stick, so it keeps one window.
        MethodCase{"cirrus-gd5434", 2048, 0, 0x8000, 0x4000, 0xA8000, kDual},
        MethodCase{"cirrus-gd5434", 2048, 1, 0x10000, 0x4000, 0xA0000, 0},
        MethodCase{"cirrus-gd5434", 2048, 2, 0x10000, 0x4000, 0xA0000, 0},
        MethodCase{"cirrus-gd5434", 2048, 3, 0x10000, 0x4000, 0xA0000, 0},
        MethodCase{"cirrus-gd5422", 1024, 0, 0x8000, 0x1000, 0xA8000, kDual},
        // An ID without a name (the GD-5436) is asked for 16 KB units too: with 4 KB its
        // 2 MB would be out of reach of the offset register above 1 MB.
        MethodCase{"cirrus-gd5436", 2048, 0, 0x8000, 0x4000, 0xA8000, kDual},
        MethodCase{"cirrus-avga2", 512, 0, 0x10000, 0x1000, 0xA0000, 0},
        MethodCase{"cirrus-gd6215", 512, 0, 0x8000, 0x1000, 0xA8000, kDual},
        // Cirrus Logic 64xx: "Attempt 64kb banks" is not offered.
        MethodCase{"cirrus-gd6420", 1024, 0, 0x8000, 0x1000, 0xA8000, kDual},
        MethodCase{"cirrus-gd6420", 1024, 1, 0x8000, 0x1000, 0xA8000, kDual},
        MethodCase{"cirrus-gd6420", 1024, 2, 0x10000, 0x1000, 0xA0000, 0},
        // Western Digital: a read and a write bank over one window from the 90C11 on.
        MethodCase{"wd-90c11", 512, 0, 0x10000, 0x1000, 0xA0000, kSeparate},
        MethodCase{"wd-90c11", 512, 1, 0x10000, 0x1000, 0xA0000, kSeparate},
        MethodCase{"wd-90c11", 512, 2, 0x10000, 0x1000, 0xA0000, 0},
        MethodCase{"wd-90c00", 512, 0, 0x10000, 0x1000, 0xA0000, 0},
        MethodCase{"wd-90c33", 2048, 0, 0x10000, 0x1000, 0xA0000, kSeparate},
        MethodCase{"wd-90c33", 2048, 3, 0x10000, 0x1000, 0xA0000, 0},
        // Chips & Technologies: the 82C451 family has 64 KB banks only; 16 KB units on
        // the 82C452.
        MethodCase{"ct-82c451", 256, 0, 0x10000, 0x10000, 0xA0000, 0},
        MethodCase{"ct-82c452", 1024, 0, 0x8000, 0x4000, 0xA8000, kDual},
        MethodCase{"ct-65530", 1024, 0, 0x8000, 0x1000, 0xA8000, kDual},
        MethodCase{"ct-65530", 1024, 1, 0x10000, 0x1000, 0xA0000, 0},
        // Compaq.
        MethodCase{"compaq-qv1024", 1024, 0, 0x8000, 0x1000, 0xA8000, kDual},
        MethodCase{"compaq-qv1024", 1024, 1, 0x10000, 0x1000, 0xA0000, 0},
        MethodCase{"compaq-avga", 512, 2, 0x10000, 0x1000, 0xA0000, 0},
        // Avance Logic and RealTek: GR0F bit 2 splits 3D7h (write) from 3D6h (read).
        MethodCase{"al-2101", 1024, 0, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"al-2301", 2048, 1, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"al-2228", 1024, 2, 0x10000, 0x10000, 0xA0000, 0},
        MethodCase{"rt-3106", 1024, 0, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"rt-3103", 768, 2, 0x10000, 0x10000, 0xA0000, 0},
        // Ahead and Primus have one arrangement whatever is asked.
        MethodCase{"ahead-a", 512, 0, 0x10000, 0x10000, 0xA0000, 0},
        MethodCase{"ahead-b", 1024, 2, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"primus-2000", 2048, 2, 0x10000, 0x10000, 0xA0000, kSeparate},
        // Trident: SR0E alone on family 9; 3D8h/3D9h on family 10.
        MethodCase{"tr-8900c", 1024, 0, 0x10000, 0x10000, 0xA0000, 0},
        MethodCase{"tr-8900cl", 1024, 0, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"tr-9420", 1024, 1, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"tr-9420", 1024, 2, 0x10000, 0x10000, 0xA0000, 0},
        // S3: one 64 KB bank register whatever the method.
        MethodCase{"s3-86c911", 1024, 0, 0x10000, 0x10000, 0xA0000, 0},
        MethodCase{"s3-86c928", 2048, 0, 0x10000, 0x10000, 0xA0000, 0},
        MethodCase{"s3-86c928", 2048, 1, 0x10000, 0x10000, 0xA0000, 0},
        MethodCase{"s3-86c928", 2048, 2, 0x10000, 0x10000, 0xA0000, 0},
        // NCR: a 128 KB window unless asked otherwise.
        MethodCase{"ncr-77c22e", 1024, 0, 0x20000, 0x1000, 0xA0000, kSeparate},
        MethodCase{"ncr-77c22e", 1024, 1, 0x10000, 0x1000, 0xA0000, kSeparate},
        MethodCase{"ncr-77c22e", 1024, 2, 0x10000, 0x1000, 0xA0000, 0},
        MethodCase{"ncr-77c21", 1024, 3, 0x10000, 0x1000, 0xA0000, 0},
        // MXIC: a read and a write bank whatever the method.
        MethodCase{"mxic-86010", 1024, 0, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"mxic-86000", 512, 2, 0x10000, 0x10000, 0xA0000, kSeparate},
        // Oak: a read and a write bank whatever the method.
        MethodCase{"oak-077", 1024, 0, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"oak-087", 2048, 2, 0x10000, 0x10000, 0xA0000, kSeparate},
        // ATI: a read and a write bank in B2 (and AE) from the 18800-1 on; the 18800 has one.
        MethodCase{"ati-18800", 512, 0, 0x10000, 0x10000, 0xA0000, 0},
        MethodCase{"ati-18800-1", 512, 0, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"ati-28800-6", 1024, 0, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"ati-28800-6", 1024, 1, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"ati-28800-6", 1024, 2, 0x10000, 0x10000, 0xA0000, 0},
        MethodCase{"ati-mach32", 2048, 0, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"ati-mach64", 2048, 3, 0x10000, 0x10000, 0xA0000, 0},
        // Video Seven SR E8/E9, Genoa SR06.
        MethodCase{"video7-vram2", 1024, 0, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"video7-vram2", 1024, 2, 0x10000, 0x10000, 0xA0000, 0},
        MethodCase{"genoa-6400", 512, 0, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"genoa-6400", 512, 2, 0x10000, 0x10000, 0xA0000, 0},
        // Everex, UMC, HMC and Weitek ignore the methods: 64 KB banks in 64 KB units, a
        // read and a write bank where the chip has them (UMC SR06, Weitek 3CDh nibbles).
        MethodCase{"everex-ev657", 256, 0, 0x10000, 0x10000, 0xA0000, 0},
        MethodCase{"umc-85c408", 1024, 0, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"umc-85c408", 1024, 2, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"hmc-86304", 512, 3, 0x10000, 0x10000, 0xA0000, 0},
        MethodCase{"weitek-5186", 1024, 0, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"weitek-5186", 1024, 2, 0x10000, 0x10000, 0xA0000, kSeparate},
        MethodCase{"weitek-p9000", 2048, 0, 0x10000, 0x10000, 0xA0000, 0}),
    MethodCaseName);

TEST_F(BankMethodTest, DisplayStartBitsFollowTheChip) {
  struct Case {
    const char* card;
    int32_t bits;
  };
  for (const Case& c :
       {Case{"cirrus-avga2", 19},  Case{"cirrus-gd5422", 20}, Case{"cirrus-gd5428", 21},
        Case{"cirrus-gd5434", 22}, Case{"cirrus-gd6225", 22}, Case{"cirrus-gd6440", 20},
        Case{"wd-90c31", 20},      Case{"wd-90c33", 21},      Case{"ct-65545", 20},
        Case{"compaq-qv1280", 20}, Case{"al-2101", 21},       Case{"al-2301", 22},
        Case{"ahead-a", 20},       Case{"primus-2000", 21},   Case{"rt-3105", 20},
        Case{"tr-8900c", 19},      Case{"tr-8900cl", 21},     Case{"s3-86c924", 20},
        Case{"s3-86c801", 21},     Case{"ncr-77c32blt", 22},  Case{"mxic-86000", 20},
        Case{"oak-067", 21},       Case{"oak-083", 22},       Case{"everex-ev657", 18},
        Case{"umc-85c408", 20},    Case{"hmc-86304", 19},     Case{"weitek-5186", 0},
        Case{"weitek-p9000", 0}}) {
    SCOPED_TRACE(c.card);
    start(c.card);
    ASSERT_EQ(svga::SetBankingMethod(0), 0);
    EXPECT_EQ(chip_driver.displayStartBits, c.bits);
    EXPECT_NE(chip_driver.displayStartRoutine, nullptr);
    EXPECT_NE(chip_driver.scanlineRoutine, nullptr);
  }
}

TEST_F(BankMethodTest, The451FamilyHasNoDisplayStartRoutine) {
  start("ct-82c456");
  ASSERT_EQ(svga::SetBankingMethod(0), 0);
  EXPECT_EQ(chip_driver.displayStartRoutine, nullptr);
  EXPECT_EQ(chip_driver.scanlineRoutine, nullptr);
  EXPECT_EQ(chip_driver.displayStartBits, 0);
}

TEST_F(BankMethodTest, ASecondCallReplacesTheFirstArrangement) {
  start("cirrus-gd5434");
  ASSERT_EQ(svga::SetBankingMethod(0), 0);
  ASSERT_EQ(gs.card_flags & svga::kCardDualBanks, svga::kCardDualBanks);
  ASSERT_EQ(svga::SetBankingMethod(2), 0);
  EXPECT_EQ(chip_identity.ChipFlags & 0xFF, 0u) << "no dual bit left from the first call";
  EXPECT_EQ(gs.card_flags & (svga::kCardDualBanks | svga::kCardSeparateReadWrite), 0u);
  EXPECT_EQ(gs.bank_size, 0x10000);
  EXPECT_EQ(svga::PcLinearAddress(gs.r_window), 0xA0000u);
}

// A drawing before the set-up (the test program clears the screen first) leaves the bank
// numbers at its last bank; stepping on from the new bank 0 must reach bank 1.
TEST_F(BankMethodTest, SteppingOnStartsFromBankZero) {
  start("cirrus-gd5434");
  gs.w_bank = gs.r_bank = 18;
  ASSERT_EQ(svga::SetBankingMethod(2), 0);
  svga::nextWriteBank();
  gs.w_window[0] = 0xA5;
  EXPECT_EQ(videoByte(0x4000), 0xA5);
  EXPECT_EQ(gs.w_win_start, 0x4000);
}

TEST_F(BankMethodTest, CrtcPortIsTakenAfreshFromMiscOutput) {
  start("wd-90c31");
  svga::writeIndexed(0x3D4, 0x29, 0x00);
  chip_identity.CrtcPort = 0x3B4;  // as detection found it under a monochrome mode
  ASSERT_EQ(svga::SetBankingMethod(0), 0);
  EXPECT_EQ(chip_identity.CrtcPort, 0x3D4);
  EXPECT_EQ(svga::readIndexed(0x3D4, 0x29), 0x85) << "the PR10 key went to the colour CRTC";
}

TEST_F(BankMethodTest, ChipsTechSetupFindsTheXrRegistersWhereTheyAre) {
  start("ct-65530");
  // Move the XR registers to 3B6h/3B7h and switch them off, in setup mode.
  svga::OutByte(0x3C3, 0x18);
  svga::OutByte(0x103, 0x40);
  svga::OutByte(0x3C3, 0x08);
  ASSERT_EQ(svga::SetBankingMethod(0), 0);
  EXPECT_EQ(chip_identity.ExtPort, 0x3B6);
  chip_driver.chipReadBank(0x25);
  EXPECT_EQ(svga::readIndexed(0x3B6, 0x11), 0x25) << "XR11 through the monochrome pair";
  EXPECT_EQ(svga::InByte(0x3C3) & 0x10, 0) << "setup mode left again";
}

// --- Without a set-up, and with a set-up that installs nothing ----------------------

int32_t bank_calls = 0;
int32_t last_bank = -1;
void Record(int32_t bank) {
  ++bank_calls;
  last_bank = bank;
}
void RecordWrite(int32_t bank) { Record(bank); }
void RecordRead(int32_t bank) { Record(bank); }
void RecordBoth(int32_t bank) { Record(bank + 1000); }
void InstallsNothing() {}

void ActiveVesaRoutines() {
  gs.writeBankPtr = RecordWrite;
  gs.readBankPtr = RecordRead;
  gs.bothBankPtr = RecordBoth;
  gs.bank_size = 0x10000;
  gs.bank_granularity = 0x1000;
  gs.total_vram = 0x100000;
  gs.card_flags = svga::kCardVesa | svga::kCardDualBanks;
  bank_calls = 0;
  last_bank = -1;
}

TEST_F(BankMethodTest, NoSetupReturnsOneAndChangesNothing) {
  start("cirrus-gd520");  // detected, but the early Cirrus chips have no set-up
  ASSERT_EQ(chip_identity.chipSetup, nullptr);
  ActiveVesaRoutines();
  gs.w_win_end = 1234;
  const uint32_t flags = chip_identity.ChipFlags;
  EXPECT_EQ(svga::SetBankingMethod(3), 1);
  EXPECT_EQ(gs.writeBankPtr, RecordWrite);
  EXPECT_EQ(gs.w_win_end, 1234);
  EXPECT_EQ(gs.mode_flags, 0u);
  EXPECT_EQ(chip_identity.ChipFlags, flags);
  EXPECT_EQ(bank_calls, 0);
  EXPECT_TRUE(bench().log.empty()) << "not even Misc Output is read";
}

TEST_F(BankMethodTest, SetupWithoutBankRoutinesKeepsTheActiveOnes) {
  start("cirrus-gd5434");
  chip_identity.chipSetup = InstallsNothing;
  chip_identity.ChipFlags = svga::kChipProbeBits0F;
  ActiveVesaRoutines();

  EXPECT_EQ(svga::SetBankingMethod(0), 0);
  EXPECT_EQ(gs.writeBankPtr, RecordWrite);
  EXPECT_EQ(gs.readBankPtr, RecordRead);
  EXPECT_EQ(gs.bothBankPtr, RecordBoth);
  EXPECT_EQ(bank_calls, 1);
  EXPECT_EQ(last_bank, 1000) << "bank 0 through the kept both-banks routine";
  EXPECT_EQ(gs.card_flags, svga::kCardVesa | svga::kCardDualBanks) << "the VESA layout holds";
  EXPECT_EQ(gs.max_bank, 255);
  EXPECT_EQ(gs.w_win_end, 0x10000);
}

TEST_F(BankMethodTest, ProbeWithoutTheOwnRoutinesBitKeepsTheActiveOnes) {
  start("cirrus-gd5434");
  chip_identity.ChipFlags &= ~svga::kChipOwnBankRoutines;
  ActiveVesaRoutines();
  ASSERT_EQ(svga::SetBankingMethod(0), 0);
  EXPECT_NE(chip_driver.chipWriteBank, nullptr) << "the set-up still ran";
  EXPECT_EQ(gs.writeBankPtr, RecordWrite);
  EXPECT_EQ(last_bank, 1000);
}

}  // namespace
}  // namespace chips_test
