#include "svga/platform/far_memory.h"

#include <algorithm>
#include <cstring>

#include "svga/platform/addresses.h"
#include "svga/platform/dpmi.h"
#include "svga/platform/platform_state.h"

namespace svga {
namespace {

// Host mappings are contiguous at least within a 4 KB page, so a far range is moved in
// pieces that do not cross one.
constexpr uint32_t kPageSize = 4096;

bool SelectorBase(uint16_t selector, uint32_t& base) {
  CpuRegisters regs = ProgramRegisters();
  regs.eax = kDpmiGetSegmentBase;
  regs.ebx = selector;
  if (!CallDpmi(regs)) return false;
  base = JoinWords(regs.ecx, regs.edx);
  return true;
}

bool SelectorLimit(uint16_t selector, uint32_t& limit) {
  if (FindSelectorLimit(selector, limit)) return true;
  if (selector != 0 && selector == CurrentMachine().programDataSelector()) {
    limit = 0xFFFFFFFF;
    return true;
  }
  return false;
}

// The PC linear address of selector:offset when [offset, offset + bytes) lies within the
// selector's limit.
bool ResolveFar(uint16_t selector, uint32_t offset, uint32_t bytes, uint32_t& linear) {
  uint32_t limit = 0, base = 0;
  if (!SelectorLimit(selector, limit)) return false;
  if (uint64_t{offset} + bytes - 1 > limit) return false;
  if (!SelectorBase(selector, base)) return false;
  if (uint64_t{base} + offset + bytes > (uint64_t{1} << 32)) return false;
  linear = base + offset;
  return true;
}

// Calls move(host, position, length) for each piece of the linear range, after checking
// that every piece is mapped, so that a failed copy moves nothing.
template <typename Move>
bool ForEachPiece(uint32_t linear, uint32_t bytes, MemoryAccess access, Move move) {
  for (int pass = 0; pass < 2; ++pass) {
    uint32_t done = 0;
    while (done < bytes) {
      const uint32_t address = linear + done;
      const uint32_t length = std::min(bytes - done, kPageSize - address % kPageSize);
      uint8_t* host = HostAddress(address, access);
      if (host == nullptr) return false;
      if (pass == 1) move(host, done, length);
      done += length;
    }
  }
  return true;
}

// 16-bit words, then the odd byte.
void MoveWords(uint8_t* destination, const uint8_t* source, uint32_t bytes) {
  uint32_t index = 0;
  for (; index + 2 <= bytes; index += 2) {
    uint16_t word;
    std::memcpy(&word, source + index, 2);
    std::memcpy(destination + index, &word, 2);
  }
  if (index < bytes) destination[index] = source[index];
}

}  // namespace

uintptr_t FarToLinear(uint32_t segment_offset) {
  const uint32_t linear = uint32_t{HighWord(segment_offset)} * 16 + LowWord(segment_offset);
  return reinterpret_cast<uintptr_t>(CurrentMachine().memoryBase()) + linear;
}

int CopyFromFar(void* destination, uint16_t selector, uint32_t offset, uint32_t bytes) {
  if (bytes == 0) return 0;
  uint32_t linear = 0;
  if (!ResolveFar(selector, offset, bytes, linear)) return 1;
  auto* out = static_cast<uint8_t*>(destination);
  const bool mapped = ForEachPiece(linear, bytes, MemoryAccess::read,
                                   [out](uint8_t* host, uint32_t position, uint32_t length) {
                                     MoveWords(out + position, host, length);
                                   });
  return mapped ? 0 : 1;
}

int CopyToFar(uint16_t selector, uint32_t offset, const void* source, uint32_t bytes) {
  if (bytes == 0) return 0;
  uint32_t linear = 0;
  if (!ResolveFar(selector, offset, bytes, linear)) return 1;
  const auto* in = static_cast<const uint8_t*>(source);
  const bool mapped = ForEachPiece(linear, bytes, MemoryAccess::write,
                                   [in](uint8_t* host, uint32_t position, uint32_t length) {
                                     MoveWords(host, in + position, length);
                                   });
  return mapped ? 0 : 1;
}

int PokeDword(uint16_t selector, uint32_t offset, uint32_t value) {
  // Little-endian bytes, as the PC stores a dword.
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return CopyToFar(selector, offset, bytes, sizeof bytes);
}

}  // namespace svga
