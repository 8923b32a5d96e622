// The VESA bank routines: what they hand the BIOS, which banks they refuse, and that the
// interrupt-call forms give the caller its interrupt flag back.
#include "svga/banking/vesa_bank_routines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "banking/test_machine.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/machine.h"

namespace draw_test {
namespace {

using svga::gs;

// Stands in for the copied protected-mode interface; only its address matters here.
const uint8_t kSetWindowEntry[4] = {0x90, 0x90, 0x90, 0xC3};

// Each test gets a fresh `machine_` that logs calls instead of running them, so a test calls a
// routine and then reads the logs back as (window, bank) pairs.
class VesaBankRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    svga::AttachMachine(&machine_);
    // Banks 0 to 15 are in range, so 16 and -1 are the nearest values a routine must refuse.
    gs.max_bank = 15;
    gs.pm_set_window = kSetWindowEntry;
  }
  void TearDown() override {
    // The machine is a member of the fixture, so it is detached here, before it is destroyed, to
    // leave no dangling pointer for later tests.
    svga::AttachMachine(nullptr);
    gs.pm_set_window = nullptr;
  }

  // (window, bank) of each protected-mode call, and of each 4F05h interrupt.
  std::vector<std::pair<uint32_t, uint32_t>> ProtectedModeCalls() const {
    // Pairs keep the order of the calls, so comparing with an expected list also checks that
    // window 0 is set before window 1.
    std::vector<std::pair<uint32_t, uint32_t>> calls;
    for (const auto& call : machine_.host_code_calls) {
      EXPECT_EQ(call.code, kSetWindowEntry);
      EXPECT_EQ(call.regs.eax, 0u);
      calls.emplace_back(call.regs.ebx, call.regs.edx);
    }
    return calls;
  }
  std::vector<std::pair<uint32_t, uint32_t>> InterruptCalls() const {
    std::vector<std::pair<uint32_t, uint32_t>> calls;
    for (const auto& call : machine_.real_mode_calls) {
      EXPECT_EQ(call.vector, 0x10);
      // The log holds a copy taken before the machine stores its 004Fh result in eax, so the
      // function number is still there. Only the low 16 bits count, as the BIOS takes these values
      // in AX, BX and DX.
      EXPECT_EQ(call.call.eax & 0xFFFF, 0x4F05u);
      calls.emplace_back(call.call.ebx & 0xFFFF, call.call.edx & 0xFFFF);
    }
    return calls;
  }

  TestMachine machine_;
};

using Calls = std::vector<std::pair<uint32_t, uint32_t>>;

struct RoutineCase {
  std::string name;
  svga::BankRoutine routine;
  // Chooses which log must hold the calls; the other must stay empty.
  bool through_interrupt;
  Calls expected_for_bank_7;
};

class VesaRoutineTable : public VesaBankRoutines,
                         public ::testing::WithParamInterface<RoutineCase> {};

TEST_P(VesaRoutineTable, SelectsTheWindowsAndRefusesBanksOutOfRange) {
  const RoutineCase& c = GetParam();
  c.routine(7);
  EXPECT_EQ(c.through_interrupt ? InterruptCalls() : ProtectedModeCalls(), c.expected_for_bank_7);
  EXPECT_TRUE(
      (c.through_interrupt ? machine_.host_code_calls.empty() : machine_.real_mode_calls.empty()));

  // Emptied so that the checks after the two refused banks see only what those calls did.
  machine_.host_code_calls.clear();
  machine_.real_mode_calls.clear();
  c.routine(gs.max_bank + 1);
  c.routine(-1);
  EXPECT_TRUE(machine_.host_code_calls.empty());
  EXPECT_TRUE(machine_.real_mode_calls.empty());

  // The highest bank, 15, must still be accepted, which catches a limit check that is off by one.
  c.routine(gs.max_bank);
  EXPECT_FALSE(machine_.host_code_calls.empty() && machine_.real_mode_calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Routines, VesaRoutineTable,
    ::testing::Values(RoutineCase{"VesaWindowA", svga::vesaWindowA, false, {{0, 7}}},
                      RoutineCase{"VesaWindowB", svga::vesaWindowB, false, {{1, 7}}},
                      RoutineCase{"VesaWindowAB", svga::vesaWindowAB, false, {{0, 7}, {1, 7}}},
                      RoutineCase{"IntWindowA", svga::intWindowA, true, {{0, 7}}},
                      RoutineCase{"IntWindowB", svga::intWindowB, true, {{1, 7}}},
                      RoutineCase{"IntWindowAB", svga::intWindowAB, true, {{0, 7}, {1, 7}}}),
    [](const ::testing::TestParamInfo<RoutineCase>& case_info) { return case_info.param.name; });

TEST_F(VesaBankRoutines, InterruptFormsRestoreTheCallersInterruptFlag) {
  for (const bool enabled : {true, false}) {
    // Both starting states are tried, since a routine that simply enabled interrupts at the end
    // would pass with true alone.
    machine_.interrupt_flag = enabled;
    // A BIOS that leaves the flag the other way round.
    machine_.during_bios_call = [enabled](TestMachine& m) { m.interrupt_flag = !enabled; };
    svga::intWindowA(3);
    EXPECT_EQ(machine_.interrupt_flag, enabled);
    svga::intWindowAB(3);
    EXPECT_EQ(machine_.interrupt_flag, enabled);
  }
}

TEST_F(VesaBankRoutines, DummyBankCallsNothing) {
  svga::dummyBank(3);
  EXPECT_TRUE(machine_.host_code_calls.empty());
  EXPECT_TRUE(machine_.real_mode_calls.empty());
}

TEST_F(VesaBankRoutines, WithoutAProtectedModeInterfaceNothingIsCalled) {
  // Replaces the entry set by SetUp. Bank 2 is in range, so only the null pointer can be what
  // stops the call.
  gs.pm_set_window = nullptr;
  svga::vesaWindowAB(2);
  EXPECT_TRUE(machine_.host_code_calls.empty());
}

}  // namespace
}  // namespace draw_test
