/*
 * Tests processor and coprocessor detection through the CpuProbe interface. Most cases replace the
 * hardware with a scripted probe whose fields decide each answer, so that old processors can be
 * played on any host. The last test uses the real host probe and compares the library's answer
 * with the one worked out from CPUID directly.
 */
#include "svga/platform/processor.h"

#include <gtest/gtest.h>

namespace platform_test {
namespace {

class ScriptedProbe final : public svga::CpuProbe {
 public:
  bool toggles_alignment_check = true;
  bool toggles_id = true;
  uint32_t highest_leaf = 1;
  uint32_t leaf1_eax = 0;
  bool stores_status = true;
  uint16_t status_stored = 0;
  int cpuid_calls = 0;

  bool flagsToggle(uint32_t mask) override {
    if (mask == svga::kAlignmentCheckFlag) return toggles_alignment_check;
    if (mask == svga::kIdFlag) return toggles_id;
    return false;
  }
  svga::CpuidResult cpuid(uint32_t leaf) override {
    ++cpuid_calls;
    svga::CpuidResult result;
    // Leaf 0 reports the highest leaf offered; any other leaf gets the leaf 1 value.
    result.eax = leaf == 0 ? highest_leaf : leaf1_eax;
    return result;
  }
  void resetCoprocessorAndStoreStatus(uint16_t& status) override {
    // Leaving status untouched plays a missing coprocessor. The caller must therefore preset a
    // value whose low byte is not zero, or absence would read as presence.
    if (stores_status) status = status_stored;
  }
};

TEST(ProcessorTest, IdentifiesEachGeneration) {
  struct Case {
    const char* name;
    bool alignment_check, id;
    uint32_t highest_leaf, leaf1_eax;
    int expected;
  };
  // The family is bits 8 to 11 of leaf 1 EAX: 0480h gives 4, 000906EAh gives 6 and 00A50F00h gives
  // 15, with no extended family added. 0633h would give 6, but leaf 0 offers no leaf 1 there, so
  // the answer is 5.
  const Case cases[] = {
      {"386", false, false, 0, 0, 3},
      {"486 without CPUID", true, false, 0, 0, 4},
      {"CPUID without leaf 1", true, true, 0, 0x0633, 5},
      {"486 with CPUID", true, true, 1, 0x0480, 4},
      {"P6 family", true, true, 0x16, 0x000906EA, 6},
      {"extended family base", true, true, 0x10, 0x00A50F00, 15},
  };
  for (const Case& c : cases) {
    ScriptedProbe probe;
    probe.toggles_alignment_check = c.alignment_check;
    probe.toggles_id = c.id;
    probe.highest_leaf = c.highest_leaf;
    probe.leaf1_eax = c.leaf1_eax;
    EXPECT_EQ(svga::IdentifyCpu(probe), c.expected) << c.name;
    if (!c.id) {
      // Without a switchable ID flag the CPUID instruction may not exist, so it must not be tried.
      EXPECT_EQ(probe.cpuid_calls, 0) << c.name;
    }
  }
}

TEST(ProcessorTest, CoprocessorPresentWhenLowStatusByteIsZero) {
  struct Case {
    bool stores;
    uint16_t status;
    bool present;
  };
  for (const Case& c : {Case{true, 0x0000, true}, Case{true, 0x3300, true},
                        Case{true, 0x0022, false}, Case{false, 0, false}}) {
    ScriptedProbe probe;
    probe.stores_status = c.stores;
    probe.status_stored = c.status;
    EXPECT_EQ(svga::DetectCoprocessor(probe), c.present) << std::hex << c.status;
  }
}

TEST(ProcessorTest, HostAnswersTruthfully) {
  // Every x86-64 processor has CPUID with leaf 1 and an on-chip coprocessor.
  EXPECT_GE(svga::CpuType(), 5);
  EXPECT_TRUE(svga::FpuPresent());
  svga::CpuProbe& host = svga::HostCpuProbe();
  EXPECT_TRUE(host.flagsToggle(svga::kIdFlag));
  EXPECT_TRUE(host.flagsToggle(svga::kAlignmentCheckFlag));
  EXPECT_EQ(svga::CpuType(), static_cast<int>((host.cpuid(1).eax >> 8) & 0x0F));
}

}  // namespace
}  // namespace platform_test
