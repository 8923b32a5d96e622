/*
 * Runs Randomize on a scripted machine: a write of 0 to port 0x43 latches timer channel 0, and two
 * reads form the count, 0x34 + (0x12 << 8) = 0x1234.
 */
#include <gtest/gtest.h>

#include "recording_machine.h"
#include "svga/core/graphics_state.h"
#include "svga/timer/randomize.h"
#include "svga/util/random.h"

namespace svga {
namespace {

TEST(RandomizeTest, SeedsTheGeneratorFromTheLatchedTimerCount) {
  test_support::RecordingMachine machine;
  AttachMachine(&machine);
  machine.port_reads = {0x34, 0x12};  // low byte, then high byte
  // The generator state is global, so it is put back for later tests.
  const numeric::RandomState saved = numeric::random_state;

  numeric::Randomize();

  ASSERT_EQ(machine.port_writes.size(), 1u);
  EXPECT_EQ(machine.port_writes[0].port, 0x43);
  EXPECT_EQ(machine.port_writes[0].value, 0x00);
  EXPECT_TRUE(machine.port_reads.empty());
  EXPECT_EQ(numeric::random_state.value, 0x1234u);
  EXPECT_EQ(numeric::random_state.counter, 0x1234u);
  EXPECT_EQ(numeric::random_state.multiplier, 0x1234u);

  numeric::random_state = saved;
  AttachMachine(nullptr);
}

}  // namespace
}  // namespace svga
