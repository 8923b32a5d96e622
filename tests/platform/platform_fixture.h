// Attaches a fresh FakeMachine and clears the platform's fields of GraphicsState around
// each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/fake_machine.h"
#include "svga/core/graphics_state.h"

namespace platform_test {

inline void ClearPlatformFields() {
  std::free(svga::gs.locked_list);
  svga::gs.locked_list = nullptr;
  svga::gs.locked_count = 0;
  svga::gs.locked_cap = 0;
  svga::gs.lib_flags = 0;
  svga::gs.mode_flags = 0;
}

class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest() {
    ClearPlatformFields();
    svga::AttachMachine(&machine);
  }
  ~PlatformTest() override {
    svga::AttachMachine(nullptr);
    ClearPlatformFields();
  }

  // The 32-bit value a DPMI call carried in a register pair such as BX:CX.
  static uint32_t Pair(uint32_t high, uint32_t low) { return (high << 16) | (low & 0xFFFF); }

  FakeMachine machine;
};

}  // namespace platform_test
