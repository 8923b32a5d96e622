// A virtual PC with a plain VGA card and the scriptable VESA BIOS, the library reset to its
// start-up state around each test, and the report log at hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/set_mode_fake_vesa.h"
#include "display/temp_directory.h"
#include "machine/virtual_pc.h"
#include "svga/colour/palette_list.h"
#include "svga/modes/library_state.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/files/report_log.h"
#include "svga/modes/set_s8_mode_steps.h"
#include "svga/platform/machine.h"
#include "svga/platform/page_locking.h"
#include "svga/targets/screen_cache.h"

namespace svga_test {

class ModeSetTest : public testing::Test {
 protected:
  void SetUp() override {
    svga::ResetLibraryState();
    std::string error;
    vpc::MachineConfig config;
    config.card = "vga";
    pc_ = vpc::VirtualPc::Create(config, error);
    ASSERT_NE(pc_, nullptr) << error;
    svga::AttachMachine(pc_.get());
    bios_ = std::make_unique<FakeVesaBios>(*pc_);
    // The benchmark is shown by its own test; everywhere else it only costs time.
    svga::gs.lib_flags |= svga::kLibSkipBenchmark;
  }

  void TearDown() override {
    bios_.reset();
    svga::ResetLibraryState();
    svga::AttachMachine(nullptr);
  }

  void StartReport() {
    svga::gs.lib_flags |= svga::kLibReportLog;
    ASSERT_EQ(svga::CreateReport(), 0);
    header_ = ReadFile(directory_.path() / svga::gs.report_name);
  }
  // What was logged since StartReport.
  std::string Logged() const {
    return ReadFile(directory_.path() / svga::gs.report_name).substr(header_.size());
  }

  FakeVesaBios& bios() { return *bios_; }
  FakeMode& mode() { return bios_->modes.front(); }

  TempDirectory directory_;
  std::unique_ptr<vpc::VirtualPc> pc_;
  std::unique_ptr<FakeVesaBios> bios_;
  std::string header_;
};

}  // namespace svga_test
