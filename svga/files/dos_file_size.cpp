// FileSize: the size DOS reports for a name, through find-first (21h/4Eh) issued as a
// real-mode interrupt. DOS reads the name from and writes the found entry into
// conventional memory, so both go into a DOS block: the transfer buffer when InitGraphics
// has allocated it, else a block held for the one call.
#include "svga/files/data_files.h"

#include <cstring>

#include "svga/core/graphics_state.h"
#include "svga/platform/dos_memory.h"
#include "svga/platform/far_memory.h"
#include "svga/platform/real_mode.h"
#include "svga/platform/registers.h"

namespace svga {
namespace {

constexpr int kDosInterrupt = 0x21;
constexpr uint16_t kSetDta = 0x1A00;
constexpr uint16_t kGetDta = 0x2F00;
constexpr uint16_t kFindFirst = 0x4E00;
constexpr uint16_t kNormalFilesOnly = 0;  // attribute 0: no hidden, system or directories

// The disk transfer area find-first fills: 43 bytes, the size a dword at 1Ah.
constexpr uint32_t kDtaOffset = 0;
constexpr uint32_t kDtaFileSizeOffset = 0x1A;
constexpr uint32_t kNameOffset = 64;

struct DosBlock {
  uint16_t selector = 0;
  uint16_t segment = 0;
  bool owned = false;  // a block of our own, freed after the call
};

bool TakeDosBlock(uint32_t bytes, DosBlock& block) {
  if (gs.xfer_buf_sel != 0 && gs.xfer_buf_size > 0) {
    if (bytes > static_cast<uint32_t>(gs.xfer_buf_size)) return false;
    block = {gs.xfer_buf_sel, gs.xfer_buf_seg, false};
    return true;
  }
  if (!AllocDosMemory(bytes, block.selector, block.segment)) return false;
  block.owned = true;
  return true;
}

void SetDta(uint16_t segment, uint16_t offset) {
  RealModeRegs regs;
  regs.ax = kSetDta;
  regs.dx = offset;
  SegmentRegs sregs;
  sregs.ds = segment;
  RealModeIntSeg(kDosInterrupt, regs, regs, sregs);
}

// Find-first for the name at block offset kNameOffset; the size from the DTA, 0 when DOS
// finds nothing.
int64_t FindFirstSize(const DosBlock& block) {
  // The program's DTA is put back afterwards: other DOS users keep theirs.
  RealModeRegs regs;
  regs.ax = kGetDta;
  SegmentRegs saved_dta;
  RealModeIntSeg(kDosInterrupt, regs, regs, saved_dta);
  uint16_t saved_dta_offset = regs.bx;

  SetDta(block.segment, static_cast<uint16_t>(kDtaOffset));
  RealModeRegs find;
  find.ax = kFindFirst;
  find.cx = kNormalFilesOnly;
  find.dx = static_cast<uint16_t>(kNameOffset);
  SegmentRegs name_segment;
  name_segment.ds = block.segment;
  RealModeIntSeg(kDosInterrupt, find, find, name_segment);

  int64_t size = 0;
  uint8_t size_bytes[4] = {};
  if (find.carry == 0 &&
      CopyFromFar(size_bytes, block.selector, kDtaOffset + kDtaFileSizeOffset, 4) == 0) {
    size = int64_t{size_bytes[0]} | (int64_t{size_bytes[1]} << 8) | (int64_t{size_bytes[2]} << 16) |
           (int64_t{size_bytes[3]} << 24);
  }
  SetDta(saved_dta.es, saved_dta_offset);
  return size;
}

}  // namespace

int64_t FileSize(const char* name) {
  if (name == nullptr || name[0] == '\0') return 0;
  std::size_t name_bytes = std::strlen(name) + 1;
  // The name and the DTA share one block; a name DOS could not be given is not found.
  if (name_bytes > 0xFFFF - kNameOffset) return 0;
  uint32_t block_bytes = kNameOffset + static_cast<uint32_t>(name_bytes);
  DosBlock block;
  if (!TakeDosBlock(block_bytes, block)) return 0;
  int64_t size = 0;
  if (CopyToFar(block.selector, kNameOffset, name, static_cast<uint32_t>(name_bytes)) == 0) {
    size = FindFirstSize(block);
  }
  if (block.owned) FreeDosMemory(block.selector);
  return size;
}

}  // namespace svga
