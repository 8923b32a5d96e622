/*
 * Tests how selectors are made for physical memory, cached and released. A selector is built by a
 * fixed series of DPMI calls: allocate a descriptor (0000h), set access rights (0009h) and map the
 * address (0800h) if it lies above the first megabyte, then set base (0007h) and limit (0008h).
 * The tests compare the recorded calls with that order and look up the resulting base and limit in
 * the fake machine's descriptor table. A selector of 0 means failure throughout.
 */
#include "svga/platform/selectors.h"

#include <vector>

#include "platform/platform_fixture.h"

namespace platform_test {
namespace {

using svga::gs;
using svga::MapPhysicalToSelector;

class SelectorsTest : public PlatformTest {};

using Functions = std::vector<uint16_t>;

TEST_F(SelectorsTest, FirstMegabyteIsUsedAsItIs) {
  // 100000h is the boundary case: it still counts as first megabyte and is used without a mapping
  // call.
  for (uint32_t address : {0xA0000u, 0x100000u}) {
    machine.dpmi.clear();
    const uint16_t selector = MapPhysicalToSelector(address, 0xFFFF);
    ASSERT_NE(selector, 0) << std::hex << address;
    EXPECT_EQ(machine.dpmiFunctions(), (Functions{0x0000, 0x0007, 0x0008}));
    EXPECT_EQ(machine.dpmi[0].regs.ecx, 1u);
    EXPECT_EQ(machine.descriptors.at(selector).base, address);
    EXPECT_EQ(machine.descriptors.at(selector).limit, 0xFFFFu);
  }
}

TEST_F(SelectorsTest, HigherAddressIsMappedInOrder) {
  const uint16_t selector = MapPhysicalToSelector(0xE0000000, 0x3FFFFF);
  ASSERT_NE(selector, 0);
  ASSERT_EQ(machine.dpmiFunctions(), (Functions{0x0000, 0x0009, 0x0800, 0x0007, 0x0008}));
  const CpuRegisters& rights = machine.dpmi[1].regs;
  EXPECT_EQ(rights.ebx, selector);
  EXPECT_EQ(rights.ecx, 0x8092u);
  const CpuRegisters& map = machine.dpmi[2].regs;
  EXPECT_EQ(Pair(map.ebx, map.ecx), 0xE0000000u);
  EXPECT_EQ(Pair(map.esi, map.edi), 0x3FFFFFu);
  const CpuRegisters& base = machine.dpmi[3].regs;
  EXPECT_EQ(base.ebx, selector);
  // The base is the linear address that the mapping call returned, not the physical address asked
  // for. This is why 0800h has to come before 0007h.
  EXPECT_EQ(Pair(base.ecx, base.edx), FakeMachine::kMappedLinear);
  const CpuRegisters& limit = machine.dpmi[4].regs;
  EXPECT_EQ(Pair(limit.ecx, limit.edx), 0x3FFFFFu);
  EXPECT_EQ(machine.descriptors.at(selector).base, FakeMachine::kMappedLinear);
}

TEST_F(SelectorsTest, FailureAtEachStepGivesZeroAndKeepsTheDescriptor) {
  const Functions order = {0x0000, 0x0009, 0x0800, 0x0007, 0x0008};
  for (size_t step = 0; step < order.size(); ++step) {
    // A new machine for each step starts with an empty call record and no failures left over.
    FakeMachine fresh;
    svga::AttachMachine(&fresh);
    fresh.failing = {order[step]};
    EXPECT_EQ(MapPhysicalToSelector(0xE0000000, 0x3FFFFF), 0) << std::hex << order[step];
    // The record ends with the failing call. For step 2 it is 0000h, 0009h, 0800h, with no 0001h
    // after it, so the descriptor stays allocated.
    EXPECT_EQ(fresh.dpmiFunctions(), Functions(order.begin(), order.begin() + step + 1));
    // Must happen before fresh goes out of scope, or the library would be left attached to a
    // destroyed machine.
    svga::AttachMachine(&machine);
  }
}

struct StandardSelector {
  uint16_t (*get)();
  // A member pointer lets one loop check the cache field in gs that belongs to each getter.
  uint16_t svga::GraphicsState::*field;
  uint32_t address;
};

TEST_F(SelectorsTest, StandardSelectorsAreMadeOnceAndCached) {
  const StandardSelector cases[] = {
      {svga::BiosDataSelector, &svga::GraphicsState::bios_data_sel, 0x400},
      {svga::ColourTextSelector, &svga::GraphicsState::colour_text_sel, 0xB8000},
      {svga::MonoTextSelector, &svga::GraphicsState::mono_text_sel, 0xB0000},
      {svga::GraphicsSelector, &svga::GraphicsState::graphics_sel, 0xA0000},
  };
  for (const StandardSelector& c : cases) {
    machine.dpmi.clear();
    const uint16_t selector = c.get();
    ASSERT_NE(selector, 0);
    EXPECT_EQ(gs.*c.field, selector);
    EXPECT_EQ(machine.descriptors.at(selector).base, c.address);
    EXPECT_EQ(machine.descriptors.at(selector).limit, 0xFFFFu);
    // Cleared again so that the second call has to show it was answered from the cache, without
    // DPMI.
    machine.dpmi.clear();
    EXPECT_EQ(c.get(), selector);
    EXPECT_TRUE(machine.dpmi.empty());
  }
}

TEST_F(SelectorsTest, FailedStandardSelectorIsTriedAgain) {
  // The 0 from a failed attempt must not be cached as an answer, or the selector would stay
  // unavailable for good.
  machine.failing = {0x0000};
  EXPECT_EQ(svga::GraphicsSelector(), 0);
  machine.failing.clear();
  EXPECT_NE(svga::GraphicsSelector(), 0);
}

TEST_F(SelectorsTest, TextMemorySelectorFollowsTheBiosVideoMode) {
  struct Case {
    uint8_t mode;
    uint32_t base;
  };
  const Case cases[] = {{0x03, 0xB8000}, {0x07, 0xB0000}, {0x13, 0xA0000}, {0x00, 0xA0000}};
  for (const Case& c : cases) {
    // The BIOS keeps the current video mode at 449h, offset 49h in its data area at 400h. It is
    // read on each call, so changing the byte changes the selector returned.
    machine.memory[0x449] = c.mode;
    const uint16_t selector = svga::TextMemorySelector();
    ASSERT_NE(selector, 0) << int{c.mode};
    EXPECT_EQ(machine.descriptors.at(selector).base, c.base) << int{c.mode};
  }
}

TEST_F(SelectorsTest, RealPointerUsesOneFirstMegabyteSelector) {
  uint16_t selector = 0;
  uint32_t offset = 0;
  const uint16_t result = svga::RealPointer(0x1234, 0x0010, selector, offset);
  EXPECT_EQ(result, selector);
  // The selector's base is 0, so the offset is the whole linear address: 1234h * 16 + 10h =
  // 12350h.
  EXPECT_EQ(offset, 0x12350u);
  EXPECT_EQ(machine.descriptors.at(selector).base, 0u);
  EXPECT_EQ(machine.descriptors.at(selector).limit, 0xFFFFFu);

  machine.dpmi.clear();
  uint16_t again = 0;
  svga::RealPointer(0xFFFF, 0xFFFF, again, offset);
  EXPECT_EQ(again, selector);
  // FFFF0h + FFFFh = 10FFEFh: the sum is not wrapped at one megabyte.
  EXPECT_EQ(offset, 0x10FFEFu);
  EXPECT_TRUE(machine.dpmi.empty());
}

TEST_F(SelectorsTest, FreeSelectorReleasesTheDescriptor) {
  const uint16_t selector = MapPhysicalToSelector(0xA0000, 0xFFFF);
  svga::FreeSelector(selector);
  EXPECT_EQ(machine.dpmi.back().function, 0x0001);
  EXPECT_EQ(machine.dpmi.back().regs.ebx, selector);
  EXPECT_EQ(machine.descriptors.count(selector), 0u);
}

}  // namespace
}  // namespace platform_test
