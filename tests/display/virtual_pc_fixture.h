// A virtual PC attached to the library for one test, working in a fresh directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/temp_directory.h"
#include "machine/virtual_pc.h"
#include "svga/modes/library_state.h"
#include "svga/platform/machine.h"

namespace svga_test {

class VirtualPcTest : public testing::Test {
 protected:
  void SetUp() override {
    svga::ResetLibraryState();
    std::string error;
    pc_ = vpc::VirtualPc::Create(vpc::MachineConfig{}, error);
    ASSERT_NE(pc_, nullptr) << error;
    svga::AttachMachine(pc_.get());
  }
  void TearDown() override {
    svga::ResetLibraryState();
    svga::AttachMachine(nullptr);
  }

  TempDirectory directory_;
  std::unique_ptr<vpc::VirtualPc> pc_;
};

}  // namespace svga_test
