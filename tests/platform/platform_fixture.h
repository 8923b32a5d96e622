// Attaches a fresh FakeMachine and resets the library's state around each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/fake_machine.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/library_state.h"

namespace platform_test {

class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest() {
    svga::ResetLibraryState();
    svga::AttachMachine(&machine);
  }
  ~PlatformTest() override {
    svga::AttachMachine(nullptr);
    svga::ResetLibraryState();
  }

  // The 32-bit value a DPMI call carried in a register pair such as BX:CX.
  static uint32_t Pair(uint32_t high, uint32_t low) { return (high << 16) | (low & 0xFFFF); }

  FakeMachine machine;
};

}  // namespace platform_test
