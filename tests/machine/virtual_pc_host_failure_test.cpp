// Host failures end at the Machine interface: VirtualPc::Create answers nullptr with one
// line, and a call that meets a failure of the host gives the call's failure result. Each
// case runs in a child process, because the host limits it sets would outlive the test.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "machine/cards/card.h"
#include "machine/virtual_pc.h"
#include "virtual_pc_test_support.h"

namespace vpc {
namespace {

using testing::Carry;
using testing::ProgramRegisters;

// The lowest file descriptor free now; with the limit set to it, opening any file fails.
int LowestFreeDescriptor() {
  const int probe = dup(0);
  close(probe);
  return probe;
}

void LimitDescriptors(int count) {
  const rlim_t limit = static_cast<rlim_t>(count);
  rlimit limits{limit, limit};
  if (setrlimit(RLIMIT_NOFILE, &limits) != 0) std::_Exit(3);
}

// The child's verdict: the message goes to stderr for the death test to match.
[[noreturn]] void Finish(bool passed, const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::_Exit(passed ? 0 : 1);
}

// The sanitizers' own checks need what these limits take away: address space (the shadow
// memory) and file descriptors (a pipe per memory probe of the vptr check).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHostLimitsCanBeSet = false;
#else
constexpr bool kHostLimitsCanBeSet = true;
#endif

struct DescriptorCase {
  int descriptors_left;  // file descriptors the machine may still open
  bool starts;
};

// The machine is built from three shared memory objects (video memory, conventional
// memory, the window slots); every one refused must end the start cleanly.
class CreateUnderDescriptorLimit : public ::testing::TestWithParam<DescriptorCase> {};

[[noreturn]] void CreateWithDescriptorsLeft(const DescriptorCase& row) {
  LimitDescriptors(LowestFreeDescriptor() + row.descriptors_left);
  std::string error;
  bool threw = false;
  std::unique_ptr<VirtualPc> pc;
  try {
    pc = VirtualPc::Create(MachineConfig{}, error);
  } catch (...) {
    threw = true;
  }
  const bool one_line = error.find('\n') == std::string::npos;
  if (pc) Finish(!threw && row.starts, "started");
  Finish(!threw && !row.starts && one_line, error);
}

TEST_P(CreateUnderDescriptorLimit, FailsWithOneLineOrStarts) {
  if (!kHostLimitsCanBeSet) GTEST_SKIP() << "host limits and the sanitizers clash";
  const DescriptorCase row = GetParam();
  const char* expected = row.starts ? "started" : "cannot start the virtual PC: memfd_create";
  EXPECT_EXIT(CreateWithDescriptorsLeft(row), ::testing::ExitedWithCode(0), expected);
}

INSTANTIATE_TEST_SUITE_P(VirtualPcHostFailure, CreateUnderDescriptorLimit,
                         ::testing::Values(DescriptorCase{0, false}, DescriptorCase{1, false},
                                           DescriptorCase{2, false}, DescriptorCase{16, true}));

uint64_t AddressSpaceBytesInUse() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmSize:") {
      uint64_t kilobytes = 0;
      status >> kilobytes;
      return kilobytes * 1024;
    }
  }
  return 0;
}

// DPMI 0800h on the `vesa` card maps the framebuffer's 4 MB aperture on first use. With
// the host's address space nearly used up that mapping fails: the call answers carry,
// nothing is thrown, the failure is counted, and the machine goes on serving.
[[noreturn]] void MapFramebufferNearTheAddressSpaceLimit() {
  std::string error;
  MachineConfig config;
  config.card = "vesa";
  std::unique_ptr<VirtualPc> pc = VirtualPc::Create(config, error);
  if (!pc) Finish(false, error);
  const uint32_t physical = pc->card().linearFramebufferBase();
  const rlim_t limit = AddressSpaceBytesInUse() + (1u << 20);
  rlimit limits{limit, limit};
  if (setrlimit(RLIMIT_AS, &limits) != 0) Finish(false, "setrlimit");
  svga::CpuRegisters regs = ProgramRegisters(*pc, 0x0800);
  regs.ebx = physical >> 16;
  regs.ecx = physical & 0xFFFF;
  regs.esi = 0x0040;  // 4 MB
  regs.edi = 0;
  bool threw = false;
  try {
    pc->softwareInterrupt(0x31, regs);
  } catch (...) {
    threw = true;
  }
  const bool counted = pc->hostFailures().count() == 1 && !pc->hostFailures().last().empty();
  // Still serving: the miscellaneous output register reads back what power-on set.
  const bool serving = pc->inByte(0x3CC) != 0xFF;
  Finish(!threw && Carry(regs) && counted && serving,
         "refused: " + pc->hostFailures().last() + (threw ? " (threw)" : "") +
             (Carry(regs) ? "" : " (no carry)") + (counted ? "" : " (not counted)") +
             (serving ? "" : " (not serving)"));
}

TEST(VirtualPcHostFailure, RefusedFramebufferMappingAnswersCarry) {
  if (!kHostLimitsCanBeSet) GTEST_SKIP() << "host limits and the sanitizers clash";
  EXPECT_EXIT(MapFramebufferNearTheAddressSpaceLimit(), ::testing::ExitedWithCode(0), "refused: ");
}

}  // namespace
}  // namespace vpc
