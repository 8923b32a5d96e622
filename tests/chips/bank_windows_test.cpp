// After SetBankingMethod, the bank tracking moves the windows through the chip's own
// routines: a byte written through the write window lands at the bank times the
// granularity in video memory, and the read window shows its own bank where the chip has
// two.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "bank_fixture.h"
#include "svga/banking/bank_tracking.h"
#include "svga/chips/banking_method.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/register_access.h"
#include "svga/core/graphics_state.h"

namespace chips_test {
namespace {

using svga::gs;

struct WindowCase {
  const char* card;
  uint32_t vram_kb;
  int32_t method;
  void (*prepare)() = nullptr;  // what the mode set left in the chip's registers
};

// The QVision 1280's own modes use 16 KB banks (GR42 bit 7), which its 8-bit bank
// registers need to reach 2 MB.
void CoarseQVisionBanks() {
  svga::writeIndexed(0x3CE, 0x0F, 0x05);
  svga::setIndexedBits(0x3CE, 0x42, 0x80);
}

// The Ahead A's bank maps the window in its packed mode (GR0C bit 0) only.
void AheadPackedMode() {
  svga::writeIndexed(0x3CE, 0x0F, 0x20);
  svga::setIndexedBits(0x3CE, 0x0C, 0x01);
}

// The S3 BIOS's extended modes set CR31 bit 0, without which CR35 maps nothing; the
// set-up sets it itself only where it needs CR51 too.
void S3EnhancedMapping() {
  svga::writeIndexed(0x3D4, 0x38, 0x48);
  svga::setIndexedBits(0x3D4, 0x31, 0x01);
}

// The NCR VBE 1.2 BIOS leaves SR1C serving reads (SR1E bit 2); one bank must still read
// where it writes.
void NcrBiosWindows() {
  svga::writeIndexed(0x3C4, 0x05, 0x01);
  svga::writeIndexed(0x3C4, 0x1E, 0x14);
}
// The Everex chip takes its bank bits only in its 256-colour mode (SR08 bit 2), which its
// BIOS turns on with the mode.
void EverexPackedMode() { svga::setIndexedBits(0x3C4, 0x08, 0x04); }

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.card << " method " << c.method; }

std::string WindowCaseName(const ::testing::TestParamInfo<WindowCase>& info) {
  std::string name = std::string(info.param.card) + "_method" + std::to_string(info.param.method);
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

class BankWindowTest : public BankTest, public ::testing::WithParamInterface<WindowCase> {
 protected:
  void SetUp() override {
    const WindowCase& c = GetParam();
    start(c.card, c.vram_kb);
    if (c.prepare != nullptr) c.prepare();
    ASSERT_EQ(svga::SetBankingMethod(c.method), 0);
    granularity_ = static_cast<uint32_t>(gs.bank_granularity);
    // The last bank whose whole window lies inside video memory, and one in the middle.
    last_full_ = gs.max_bank + 1 - gs.banks_per_window;
    middle_ = gs.max_bank / 2;
  }

  bool twoWindows() const { return gs.readBankPtr != gs.writeBankPtr; }

  uint32_t granularity_ = 0;
  int32_t last_full_ = 0;
  int32_t middle_ = 0;
};

TEST_P(BankWindowTest, WritesLandAtTheBanksOffset) {
  const uint32_t size = static_cast<uint32_t>(gs.bank_size);
  for (int32_t bank : {1, middle_, last_full_}) {
    SCOPED_TRACE(bank);
    svga::setWriteBank(bank);
    const uint32_t base = uint32_t(bank) * granularity_;
    for (uint32_t at : {0u, granularity_ - 1, size / 2 + 3, size - 1}) {
      const uint8_t value = static_cast<uint8_t>(~PatternAt(base + at));
      gs.w_window[at] = value;
      EXPECT_EQ(videoByte(base + at), value) << "window offset " << at;
    }
    // The byte before the window was not touched.
    EXPECT_EQ(videoByte(base - 1), PatternAt(base - 1));
  }
}

TEST_P(BankWindowTest, ReadsShowTheReadBank) {
  const uint32_t size = static_cast<uint32_t>(gs.bank_size);
  for (int32_t bank : {2, middle_, last_full_}) {
    SCOPED_TRACE(bank);
    svga::setReadBank(bank);
    const uint32_t base = uint32_t(bank) * granularity_;
    for (uint32_t at : {0u, std::min(granularity_ + 5, size - 2), size - 1}) {
      EXPECT_EQ(gs.r_window[at], PatternAt(base + at)) << "window offset " << at;
    }
  }
}

TEST_P(BankWindowTest, ReadAndWriteBanksMoveApartOnlyWithTwoRegisters) {
  const int32_t write_bank = middle_;
  // Another bank than the write bank, also where 512 KB in 64 KB banks put the middle at 3.
  const int32_t read_bank = write_bank == 3 ? 2 : 3;
  svga::setWriteBank(write_bank);
  svga::setReadBank(read_bank);
  const uint8_t value = 0x5A;
  gs.w_window[0] = value;
  (void)svga::readIndexed(0x3C4, 0x00);  // a port access: every view is coherent again

  const uint32_t read_base = uint32_t(read_bank) * granularity_;
  if (twoWindows()) {
    EXPECT_EQ(gs.r_window[0], PatternAt(read_base));
    EXPECT_EQ(videoByte(read_base), PatternAt(read_base));
    EXPECT_EQ(videoByte(uint32_t(write_bank) * granularity_), value);
  } else {
    // One bank register: selecting the read bank moved the write window along.
    EXPECT_EQ(gs.w_win_start, gs.r_win_start);
    EXPECT_EQ(videoByte(read_base), value);
    EXPECT_EQ(gs.r_window[0], value);
  }
}

TEST_P(BankWindowTest, BothBanksSelectOneBankForReadingAndWriting) {
  svga::setBothBanks(middle_);
  const uint32_t base = uint32_t(middle_) * granularity_;
  const uint8_t value = static_cast<uint8_t>(~PatternAt(base + 7));
  gs.w_window[7] = value;
  (void)svga::readIndexed(0x3C4, 0x00);
  EXPECT_EQ(gs.r_window[7], value);
  EXPECT_EQ(videoByte(base + 7), value);
}

INSTANTIATE_TEST_SUITE_P(
    Families, BankWindowTest,
    ::testing::Values(
        WindowCase{"cirrus-gd5434", 2048, 0}, WindowCase{"cirrus-gd5434", 2048, 1},
        WindowCase{"cirrus-gd5436", 2048, 2}, WindowCase{"cirrus-gd5422", 1024, 0},
        WindowCase{"cirrus-avga2", 512, 0}, WindowCase{"cirrus-gd6215", 512, 0},
        WindowCase{"cirrus-gd6420", 1024, 0}, WindowCase{"cirrus-gd6420", 1024, 2},
        WindowCase{"wd-90c11", 512, 0}, WindowCase{"wd-90c11", 512, 2},
        WindowCase{"wd-pvga1a", 512, 0}, WindowCase{"wd-90c33", 2048, 0},
        WindowCase{"wd-90c33", 2048, 2}, WindowCase{"ct-82c451", 256, 0},
        WindowCase{"ct-82c452", 1024, 0}, WindowCase{"ct-65530", 1024, 0},
        WindowCase{"ct-65530", 1024, 2}, WindowCase{"compaq-qv1024", 1024, 0},
        WindowCase{"compaq-qv1024", 1024, 1},
        WindowCase{"compaq-qv1280", 2048, 0, CoarseQVisionBanks},
        WindowCase{"compaq-qv1280", 2048, 2, CoarseQVisionBanks}, WindowCase{"al-2101", 1024, 0},
        WindowCase{"al-2101", 1024, 2}, WindowCase{"al-2301", 2048, 0},
        WindowCase{"rt-3103", 768, 0}, WindowCase{"rt-3106", 1024, 2},
        WindowCase{"ahead-a", 512, 0, AheadPackedMode}, WindowCase{"ahead-b", 1024, 0},
        WindowCase{"primus-2000", 2048, 0}, WindowCase{"tr-8900c", 1024, 0},
        WindowCase{"tr-8900cl", 1024, 0}, WindowCase{"tr-8900cl", 1024, 2},
        WindowCase{"tr-9440", 1024, 0}, WindowCase{"s3-86c911", 1024, 0, S3EnhancedMapping},
        WindowCase{"s3-86c805", 1024, 2, S3EnhancedMapping}, WindowCase{"s3-86c928", 2048, 0},
        WindowCase{"s3-86c964", 4096, 1}, WindowCase{"ncr-77c22e", 1024, 0},
        WindowCase{"ncr-77c22e", 1024, 1}, WindowCase{"ncr-77c22e", 1024, 2, NcrBiosWindows},
        WindowCase{"ncr-77c21", 512, 0}, WindowCase{"mxic-86010", 1024, 0},
        WindowCase{"mxic-86000", 1024, 2}, WindowCase{"oak-067", 1024, 0},
        WindowCase{"oak-077", 1024, 2}, WindowCase{"oak-087", 2048, 0},
        WindowCase{"oak-083", 1024, 1},
        // ATI, Tseng, Video Seven, Genoa.
        WindowCase{"ati-18800", 512, 0}, WindowCase{"ati-18800-1", 512, 0},
        WindowCase{"ati-28800-6", 1024, 0}, WindowCase{"ati-28800-6", 1024, 2},
        WindowCase{"ati-mach32", 2048, 0}, WindowCase{"ati-mach64", 4096, 0},
        WindowCase{"tseng-et3000", 512, 0}, WindowCase{"tseng-et4000", 1024, 0},
        WindowCase{"tseng-et4000w32p", 2048, 0}, WindowCase{"video7-vram2", 1024, 0},
        WindowCase{"video7-vram2", 1024, 2}, WindowCase{"genoa-6400", 512, 0},
        WindowCase{"genoa-6400", 512, 2},
        // Everex, UMC, HMC, Weitek.
        WindowCase{"everex-ev657", 256, 0, EverexPackedMode}, WindowCase{"umc-85c408", 1024, 0},
        WindowCase{"umc-85c408", 1024, 2}, WindowCase{"hmc-86304", 512, 0},
        WindowCase{"weitek-5186", 1024, 0}, WindowCase{"weitek-5286", 1024, 2},
        WindowCase{"weitek-p9000", 2048, 0}),
    WindowCaseName);

}  // namespace
}  // namespace chips_test
