// The machine's own video-memory accesses (the BIOS clearing a mode, loading a font, a
// test) and the program's writes through a window, interleaved with no port access in
// between: whichever comes last holds the byte, whoever looks at it - the machine's byte
// read, the renderer's bulk read, the program's read view - and the earlier writer's other
// bytes survive.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "memory_fixture.h"

namespace vpc::testing {
namespace {

enum class Layout { one_bank, separate_banks };  // read and write view on one bank or two
enum class Order { program_then_machine, machine_then_program };
enum class MachineWrite { byte, fill };

struct InterleavingCase {
  Layout layout;
  Order order;
  MachineWrite machine_write;
};

std::string Name(const InterleavingCase& row) {
  return std::string(row.layout == Layout::one_bank ? "OneBank" : "SeparateBanks") +
         (row.order == Order::program_then_machine ? "_ProgramThenMachine"
                                                   : "_MachineThenProgram") +
         (row.machine_write == MachineWrite::byte ? "_Write" : "_Fill");
}

class WindowCoherence : public ::testing::TestWithParam<InterleavingCase> {};

TEST_P(WindowCoherence, LastWriterHoldsTheByteForEveryReader) {
  const InterleavingCase row = GetParam();
  MemoryMachine pc(1024 * 1024);
  constexpr int64_t kWriteBank = 2;
  const int64_t read_bank = row.layout == Layout::one_bank ? kWriteBank : 5;
  pc.showBanks(read_bank, kWriteBank);
  constexpr uint32_t kAt = 0x6234;  // in the window
  constexpr uint32_t kVideo = kWriteBank * kBank + kAt;
  const auto program_writes = [&](uint8_t value) { pc.writeView()[kAt] = value; };
  const auto machine_writes = [&](uint8_t value) {
    if (row.machine_write == MachineWrite::byte) {
      pc.video_memory.write(kVideo, value);
    } else {
      pc.video_memory.fill(kVideo, 1, value);
    }
  };

  // The earlier writer also leaves a byte beside it, which must survive the later one.
  uint8_t last = 0;
  if (row.order == Order::program_then_machine) {
    pc.writeView()[kAt + 1] = 0x5A;
    program_writes(0x11);
    EXPECT_EQ(pc.video_memory.read(kVideo), 0x11);  // a look in between changes nothing
    machine_writes(0x22);
    last = 0x22;
  } else {
    pc.video_memory.write(kVideo + 1, 0x5A);
    machine_writes(0x22);
    EXPECT_EQ(pc.video_memory.read(kVideo), 0x22);
    program_writes(0x11);
    last = 0x11;
  }

  EXPECT_EQ(pc.video_memory.read(kVideo), last);
  EXPECT_EQ(pc.video_memory.read(kVideo + 1), 0x5A);
  EXPECT_EQ(pc.canonical(kVideo), last);
  EXPECT_EQ(pc.canonical(kVideo + 1), 0x5A);
  EXPECT_EQ(pc.memory.readByte(kWindowAreaBase + kAt), read_bank == kWriteBank ? last : 0);
  if (row.layout == Layout::one_bank) {
    EXPECT_EQ(pc.readView()[kAt], last);
    EXPECT_EQ(pc.readView()[kAt + 1], 0x5A);
  }
  // After a bank change away and back, and through the read view on that bank.
  pc.showBanks(0, 0);
  pc.showBanks(kWriteBank, kWriteBank);
  EXPECT_EQ(pc.readView()[kAt], last);
  EXPECT_EQ(pc.readView()[kAt + 1], 0x5A);
  EXPECT_EQ(pc.canonical(kVideo), last);
}

INSTANTIATE_TEST_SUITE_P(
    Interleavings, WindowCoherence,
    ::testing::Values(
        InterleavingCase{Layout::one_bank, Order::program_then_machine, MachineWrite::byte},
        InterleavingCase{Layout::one_bank, Order::program_then_machine, MachineWrite::fill},
        InterleavingCase{Layout::one_bank, Order::machine_then_program, MachineWrite::byte},
        InterleavingCase{Layout::one_bank, Order::machine_then_program, MachineWrite::fill},
        InterleavingCase{Layout::separate_banks, Order::program_then_machine, MachineWrite::byte},
        InterleavingCase{Layout::separate_banks, Order::program_then_machine, MachineWrite::fill},
        InterleavingCase{Layout::separate_banks, Order::machine_then_program, MachineWrite::byte},
        InterleavingCase{Layout::separate_banks, Order::machine_then_program, MachineWrite::fill}),
    [](const auto& case_info) { return Name(case_info.param); });

}  // namespace
}  // namespace vpc::testing
