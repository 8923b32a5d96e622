// Function 4F05h on every window layout: which video memory the write and the read window
// show after a bank change, and that the BIOS and the chip's own registers are one state.
#include <gtest/gtest.h>

#include "machine/cards/generic_vesa_card.h"
#include "vesa_fixture.h"

namespace vpc {
namespace {

using testing::kVbeFailed;
using testing::kVbeOk;
using testing::VesaMachine;

struct LayoutCase {
  const char* card;
  int write_window;  // 4F05h BL
  uint32_t write_base;
  int read_window;
  uint32_t read_base;
  uint32_t granularity_bytes;
};

class VesaWindowTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(VesaWindowTest, BanksMoveWhatTheWindowsShow) {
  const LayoutCase& c = GetParam();
  VesaMachine machine(c.card);
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  const bool one_window = c.write_window == c.read_window;
  const uint16_t write_bank = 3;
  const uint16_t read_bank = one_window ? write_bank : 5;
  ASSERT_EQ(machine.setBank(c.write_window, write_bank), kVbeOk);
  ASSERT_EQ(machine.setBank(c.read_window, read_bank), kVbeOk);
  EXPECT_EQ(machine.call(0x4F05, uint16_t(0x0100 | c.write_window)).dx, write_bank);
  EXPECT_EQ(machine.call(0x4F05, uint16_t(0x0100 | c.read_window)).dx, read_bank);

  machine.writeWindow(c.write_base + 0x10, 0x5A);
  EXPECT_EQ(machine.videoByte(write_bank * c.granularity_bytes + 0x10), 0x5A);
  machine.setVideoByte(read_bank * c.granularity_bytes + 0x20, 0xA5);
  EXPECT_EQ(machine.readWindow(c.read_base + 0x20), 0xA5);
  if (!one_window) {
    // The write went to the write bank only; the read window shows its own bank there.
    EXPECT_EQ(machine.readWindow(c.read_base + 0x10),
              machine.videoByte(read_bank * c.granularity_bytes + 0x10));
    EXPECT_NE(machine.readWindow(c.read_base + 0x10), 0x5A);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, VesaWindowTest,
    ::testing::Values(LayoutCase{"vesa", 0, 0xA0000, 0, 0xA0000, 0x10000},
                      LayoutCase{"vesa-1window-4k", 0, 0xA0000, 0, 0xA0000, 0x1000},
                      LayoutCase{"vesa-1window-16k", 0, 0xA0000, 0, 0xA0000, 0x4000},
                      LayoutCase{"vesa-2windows", 0, 0xA0000, 1, 0xB0000, 0x10000},
                      LayoutCase{"vesa-separate-rw", 0, 0xA0000, 1, 0xA0000, 0x10000},
                      LayoutCase{"vesa-reversed-rw", 1, 0xA0000, 0, 0xA0000, 0x10000},
                      LayoutCase{"vesa-a-rw-b-ro", 0, 0xA0000, 1, 0xA0000, 0x1000},
                      LayoutCase{"vesa-inconsistent", 0, 0xA0000, 0, 0xA0000, 0x10000}),
    [](const ::testing::TestParamInfo<LayoutCase>& case_info) {
      std::string name = case_info.param.card;
      for (char& c : name) {
        if (c == '-') c = '_';
      }
      return name;
    });

TEST(VesaWindows, BiosAndChipRegistersAreOneState) {
  VesaMachine machine("vesa-1window-4k");
  ASSERT_EQ(machine.setMode(0x103), kVbeOk);
  // A chip-native bank switch: window A's bank, bits 0-7 and 8-11.
  machine.pc->outByte(kGenericVesaIndexPort, 0x02);
  machine.pc->outByte(kGenericVesaDataPort, 0x34);
  machine.pc->outByte(kGenericVesaIndexPort, 0x04);
  machine.pc->outByte(kGenericVesaDataPort, 0x01);
  EXPECT_EQ(machine.call(0x4F05, 0x0100).dx, 0x134);
  // And the other way round.
  ASSERT_EQ(machine.setBank(0, 0x0BC), kVbeOk);
  machine.pc->outByte(kGenericVesaIndexPort, 0x02);
  EXPECT_EQ(machine.pc->inByte(kGenericVesaDataPort), 0xBC);
  machine.pc->outByte(kGenericVesaIndexPort, 0x04);
  EXPECT_EQ(machine.pc->inByte(kGenericVesaDataPort) & 0x0F, 0x00);
}

TEST(VesaWindows, BankRegistersTruncateAndOffsetsWrap) {
  VesaMachine machine("vesa-1window-4k", 1024);
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  // 12 bank bits: 1100h is bank 100h, which is 1 MB in, past the end of the memory: the
  // address lines wrap it to offset 0.
  ASSERT_EQ(machine.setBank(0, 0x1100), kVbeOk);
  EXPECT_EQ(machine.call(0x4F05, 0x0100).dx, 0x100);
  machine.writeWindow(0xA0000 + 9, 0x77);
  EXPECT_EQ(machine.videoByte(9), 0x77);
}

TEST(VesaWindows, WindowsTheBiosDoesNotHaveAreRefused) {
  VesaMachine machine("vesa");
  ASSERT_EQ(machine.setMode(0x101), kVbeOk);
  EXPECT_EQ(machine.setBank(1, 1), kVbeFailed);                  // no window B
  EXPECT_EQ(machine.setBank(2, 1), kVbeFailed);                  // no window C in VBE
  EXPECT_EQ(machine.call(0x4F05, 0x0200, 0, 1).ax, kVbeFailed);  // BH neither set nor get
  EXPECT_EQ(machine.call(0x4F05, 0x0100).dx, 0);
}

TEST(VesaWindows, ABiosAnswerOfZeroIsReportedWhileTheChipKeepsItsUnit) {
  for (const bool zero_size : {false, true}) {
    VesaMachine machine("vesa-1window-4k");
    VesaWindowLayout& windows =
        dynamic_cast<GenericVesaCard&>(machine.pc->card()).editPersonality().windows;
    (zero_size ? windows.size_kb : windows.granularity_kb) = 0;
    ASSERT_EQ(machine.call(0x4F01, 0, 0x101).ax, kVbeOk);
    EXPECT_EQ(machine.bufferWord(4), zero_size ? 4 : 0);
    EXPECT_EQ(machine.bufferWord(6), zero_size ? 0 : 64);
    ASSERT_EQ(machine.setMode(0x101), kVbeOk);
    ASSERT_EQ(machine.setBank(0, 1), kVbeOk);
    machine.writeWindow(0xA0000, 0x19);
    EXPECT_EQ(machine.videoByte(zero_size ? 0x1000 : 0x10000), 0x19);
  }
}

}  // namespace
}  // namespace vpc
