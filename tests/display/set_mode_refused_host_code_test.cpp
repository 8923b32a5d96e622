// Protected-mode banking on a machine that refuses the copied VESA code: the refusal is
// found by the set-window call right after the mode set, or met later while drawing, and
// either way the 4F05h routines take over and no bank switch is lost.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/forwarding_machine.h"
#include "display/set_mode_fixture.h"
#include "display/temp_directory.h"
#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "svga/banking/vesa_bank_routines.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/files/report_log.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/library_state.h"
#include "svga/modes/set_s8_mode.h"

namespace svga_test {
namespace {

using svga::gs;

// Draws a full screen while the host refuses to run the copied bank-switching code, then compares
// video memory with what was drawn. The fixture puts a ForwardingMachine between the library and
// the PC; it counts host code calls and starts refusing them at a chosen point. Pattern derives a
// pixel's value from its position, and positions 64 KB apart get different values, so a pixel that
// lands one 64 KB bank off is noticed. The refusal must be armed before SetS8Mode to hit the
// probe, and after it to hit the drawing.
uint8_t Pattern(int32_t x, int32_t y) { return static_cast<uint8_t>(x * 7 + y * 3 + (y >> 5)); }

enum class Refusal { at_the_probe, while_drawing };

struct LayoutCase {
  const char* card;
  // The same routines are expected for both moments of refusal, since the window layout alone
  // decides them.
  svga::BankRoutine write_bank;  // the 4F05h routines that must be in use afterwards
  svga::BankRoutine read_bank;
  Refusal refusal;
};

class RefusedHostCodeTest : public testing::TestWithParam<LayoutCase> {
 protected:
  void SetUp() override {
    svga::ResetLibraryState();
    std::string error;
    vpc::MachineConfig config;
    config.card = GetParam().card;
    pc_ = vpc::VirtualPc::Create(config, error);
    ASSERT_NE(pc_, nullptr) << error;
    machine_ = std::make_unique<ForwardingMachine>(*pc_);
    // The library is attached to the forwarding machine, not to pc_, so that its host code calls
    // can be counted and refused.
    svga::AttachMachine(machine_.get());
    gs.lib_flags |= svga::kLibSkipBenchmark | svga::kLibReportLog;
  }
  void TearDown() override {
    svga::ResetLibraryState();
    svga::AttachMachine(nullptr);
  }
  const uint8_t* VideoMemory() {
    // Synchronising comes before the buffer is handed out, so call this after the drawing that is
    // to be checked.
    pc_->memory().synchronize();
    return static_cast<const vpc::VideoMemory&>(pc_->memory().videoMemory()).data();
  }
  std::string Log() const { return ReadFile(directory_.path() / gs.report_name); }

  // Members are destroyed in reverse order, so machine_ goes before the PC it was built on.
  TempDirectory directory_;
  std::unique_ptr<vpc::VirtualPc> pc_;
  std::unique_ptr<ForwardingMachine> machine_;
};

TEST_P(RefusedHostCodeTest, RealModeWindowsTakeOverAndEveryPixelLands) {
  const LayoutCase& layout = GetParam();
  if (layout.refusal == Refusal::at_the_probe) machine_->refuseHostCodeFrom(0);
  ASSERT_EQ(svga::CreateReport(), 0);
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  ASSERT_EQ(svga::SetS8Mode(0x101, 0), svga::kSetModeDone);
  const std::string log = Log();
  if (layout.refusal == Refusal::at_the_probe) {
    EXPECT_NE(log.find("\nPM bank switch refused or without effect, PM code not used \n"),
              std::string::npos);
    EXPECT_NE(log.find("\nSetting up RM interface \n"), std::string::npos);
    EXPECT_EQ(gs.pm_code, nullptr);
  } else {
    // The interface answered the probe: it is in use until the machine refuses it.
    ASSERT_NE(gs.mode_flags & svga::kModeFastBanking, 0u);
    ASSERT_NE(gs.pm_code, nullptr);
    // The limit lies just past the calls made so far, so the mode set has already succeeded with
    // the copied code and the refusal falls among the bank switches of the drawing below.
    machine_->refuseHostCodeFrom(machine_->hostCodeCalls() + 1);
  }

  // 640 x 480 = 307200 bytes span five 64 KB banks, or 19 banks of 16 KB, so the loop has to
  // switch banks several times after the refusal.
  for (int32_t y = 0; y < gs.physy; ++y) {
    for (int32_t x = 0; x < gs.physx; ++x) gs.routines.putPixel(x, y, Pattern(x, y));
  }
  const uint8_t* memory = VideoMemory();
  // Mismatches are counted, so a lost bank switch gives one failure with its extent instead of one
  // for each pixel.
  int64_t wrong = 0;
  for (int32_t y = 0; y < gs.physy; ++y) {
    for (int32_t x = 0; x < gs.physx; ++x)
      wrong += memory[size_t(y) * size_t(gs.bpr) + size_t(x)] != Pattern(x, y);
  }
  EXPECT_EQ(wrong, 0);
  // Going upwards makes the read window move backwards through the banks, which the drawing loop
  // did not do.
  for (int32_t y = gs.physy - 1; y >= 0; y -= 41) {
    for (int32_t x = 0; x < gs.physx; x += 31)
      ASSERT_EQ(gs.routines.getPixel(x, y), Pattern(x, y)) << x << "," << y;
  }
  EXPECT_EQ(gs.writeBankPtr, layout.write_bank);
  EXPECT_EQ(gs.readBankPtr, layout.read_bank);
  EXPECT_EQ(gs.mode_flags & svga::kModeFastBanking, 0u);
  // Once refused, the copied code is not tried again.
  EXPECT_LE(machine_->refusedHostCodeCalls(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    WindowLayouts, RefusedHostCodeTest,
    testing::Values(
        LayoutCase{"vesa", svga::intWindowA, svga::intWindowA, Refusal::at_the_probe},
        LayoutCase{"vesa", svga::intWindowA, svga::intWindowA, Refusal::while_drawing},
        LayoutCase{"vesa-1window-16k", svga::intWindowA, svga::intWindowA, Refusal::at_the_probe},
        LayoutCase{"vesa-1window-16k", svga::intWindowA, svga::intWindowA, Refusal::while_drawing},
        LayoutCase{"vesa-2windows", svga::intWindowA, svga::intWindowB, Refusal::at_the_probe},
        LayoutCase{"vesa-2windows", svga::intWindowA, svga::intWindowB, Refusal::while_drawing},
        LayoutCase{"vesa-reversed-rw", svga::intWindowB, svga::intWindowA, Refusal::at_the_probe},
        LayoutCase{"vesa-reversed-rw", svga::intWindowB, svga::intWindowA, Refusal::while_drawing}),
    [](const auto& case_info) {
      // GoogleTest parameter names may not contain '-'. The suffix keeps the two cases of a card
      // apart.
      std::string name = case_info.param.card;
      for (char& c : name) {
        if (c == '-') c = '_';
      }
      return name + (case_info.param.refusal == Refusal::at_the_probe ? "_probe" : "_drawing");
    });

}  // namespace
}  // namespace svga_test
