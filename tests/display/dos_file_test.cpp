// FileSize and LoadFile through the DOS of the virtual PC.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "svga/core/graphics_state.h"
#include "svga/files/data_files.h"
#include "svga/platform/dos_memory.h"
#include "svga/platform/real_mode.h"
#include "svga/platform/registers.h"
#include "virtual_pc_fixture.h"

namespace svga {
namespace {

using svga_test::WriteFile;

// Interrupt 21h function 2Fh returns the disk transfer address in ES:BX. The segment goes into the
// upper 16 bits and the offset into the lower, so two addresses compare as one number.
uint32_t CurrentDta() {
  RealModeRegs regs;
  regs.ax = 0x2F00;
  SegmentRegs sregs;
  RealModeIntSeg(0x21, regs, regs, sregs);
  return (uint32_t{sregs.es} << 16) | regs.bx;
}

class DosFileTest : public svga_test::VirtualPcTest {
 protected:
  void SetUp() override {
    VirtualPcTest::SetUp();
    std::filesystem::create_directory("sub");
    WriteFile("five.dat", "12345");
    WriteFile("sub/three.dat", "abc");
    WriteFile("empty.dat", "");
  }
  // The DOS block belongs to the virtual PC, so it is freed before the base class takes its turn.
  // The three gs fields are zeroed so that no later call takes the freed block for a usable
  // transfer buffer.
  void TearDown() override {
    if (transfer_buffer_ != 0) FreeDosMemory(transfer_buffer_);
    gs.xfer_buf_sel = 0;
    gs.xfer_buf_seg = 0;
    gs.xfer_buf_size = 0;
    VirtualPcTest::TearDown();
  }
  // What InitGraphics leaves behind: the 4 KB transfer buffer.
  void AllocateTransferBuffer() {
    // AllocDosMemory reports success as 1. The selector is also kept in the fixture, so TearDown
    // can free the block whatever happens to gs.
    ASSERT_EQ(AllocDosMemory(4096, gs.xfer_buf_sel, gs.xfer_buf_seg), 1);
    gs.xfer_buf_size = 4096;
    transfer_buffer_ = gs.xfer_buf_sel;
  }
  uint16_t transfer_buffer_ = 0;
};

// One table serves both ways of handing the name to DOS, with and without a transfer buffer, since
// the answers must agree. A size of 0 does not tell an empty file from a missing one.
struct SizeCase {
  const char* name;
  int64_t size;
};

constexpr SizeCase kSizeCases[] = {
    {"five.dat", 5},
    {"FIVE.DAT", 5},  // DOS names have no case
    {"sub/three.dat", 3},
    {"empty.dat", 0},
    {"missing.dat", 0},
    {"sub", 0},  // attribute 0 finds no directories
    {"", 0},
};

// The segment the next DOS block would get.
uint16_t NextDosSegment() {
  // Allocates the smallest useful block and frees it at once. If a call between two probes kept a
  // block, the second probe would land on another segment.
  uint16_t selector = 0, segment = 0;
  EXPECT_EQ(AllocDosMemory(16, selector, segment), 1);
  FreeDosMemory(selector);
  return segment;
}

TEST_F(DosFileTest, FileSizeWithAShortLivedDosBlock) {
  uint16_t first_free = NextDosSegment();
  for (const SizeCase& c : kSizeCases) EXPECT_EQ(FileSize(c.name), c.size) << c.name;
  EXPECT_EQ(FileSize(nullptr), 0);
  EXPECT_EQ(NextDosSegment(), first_free);  // every block was given back
}

TEST_F(DosFileTest, FileSizeThroughTheTransferBuffer) {
  AllocateTransferBuffer();
  for (const SizeCase& c : kSizeCases) EXPECT_EQ(FileSize(c.name), c.size) << c.name;
  // The name with its terminator needs 5001 bytes but the transfer buffer holds 4096, so the call
  // has to give 0 instead of writing past the buffer.
  std::string too_long(5000, 'x');
  EXPECT_EQ(FileSize(too_long.c_str()), 0);
}

TEST_F(DosFileTest, FileSizeLeavesTheProgramsDta) {
  // The program's own disk transfer address has to survive both outcomes, so a found and a missing
  // file are tried before comparing.
  uint32_t before = CurrentDta();
  EXPECT_EQ(FileSize("five.dat"), 5);
  EXPECT_EQ(FileSize("missing.dat"), 0);
  EXPECT_EQ(CurrentDta(), before);
}

TEST_F(DosFileTest, LoadFileReadsOnlyTheNameGiven) {
  // The search slot points at the directory that holds three.dat, so the null result for that name
  // below shows that LoadFile ignores the slots.
  ASSERT_EQ(SetSearchDirectory(0, "sub"), 0);
  int64_t size = 0;
  uint8_t* block = LoadFile("five.dat", &size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 5), "12345");
  std::free(block);
  EXPECT_EQ(LoadFile("three.dat"), nullptr);  // no search directories
  EXPECT_EQ(LoadFile("empty.dat"), nullptr);
  EXPECT_EQ(LoadFile("missing.dat"), nullptr);
  EXPECT_EQ(LoadFile("FIVE.DAT"), nullptr);  // DOS finds it, the host has no such name
  SetSearchDirectory(0, nullptr);
}

}  // namespace
}  // namespace svga
