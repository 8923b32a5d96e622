#include "svga/image/image_blit.h"

#include <cstdint>
#include <cstring>

#include "svga/draw/copy_run.h"

// Row copies between separate areas are compiled for processors with 64- and 32-byte
// vector moves and for the rest; the loader picks one. (Clang, which builds the fuzz
// targets, gets the plain form.)
#if defined(__x86_64__) && defined(__has_attribute) && !defined(__clang__)
#if __has_attribute(target_clones)
#define ROW_CLONES [[gnu::target_clones("avx512f", "avx2", "default")]]
#endif
#endif
#ifndef ROW_CLONES
#define ROW_CLONES
#endif

namespace svga {
namespace {

namespace ir = image_record;

bool DepthIs(const ImageRecord* image, int32_t depth) {
  return image != nullptr && ir::Depth(image) == depth;
}

bool IsWordDepth(const ImageRecord* image) {
  return image != nullptr && (ir::Depth(image) == 15 || ir::Depth(image) == 16);
}

// One axis of ClipImageRects in 64 bits, so hostile positions cannot overflow: `extent` is
// the inclusive extent (size - 1).
bool ClipAxis(int64_t& source_at, int64_t& dest_at, int64_t& extent, int64_t source_last,
              int64_t dest_last) {
  if (source_at > source_last || dest_at > dest_last) return false;
  if (source_at < 0) {
    dest_at -= source_at;
    extent += source_at;
    source_at = 0;
  }
  if (dest_at < 0) {
    source_at -= dest_at;
    extent += dest_at;
    dest_at = 0;
  }
  if (source_at + extent > source_last) extent = source_last - source_at;
  if (dest_at + extent > dest_last) extent = dest_last - dest_at;
  return extent >= 0;
}

bool Overlap(const uint8_t* first, const uint8_t* second, int64_t bytes) {
  const auto a = reinterpret_cast<uintptr_t>(first);
  const auto b = reinterpret_cast<uintptr_t>(second);
  return a < b + static_cast<uint64_t>(bytes) && b < a + static_cast<uint64_t>(bytes);
}

// One row, as memmove: from 4 to 64 bytes CopyBytes loads the whole row before it stores
// it, so it is safe for overlapping rows; other overlapping rows go to memmove.
[[gnu::always_inline]] inline void MoveRow(uint8_t* dest, const uint8_t* source, size_t bytes) {
  if ((bytes >= 4 && bytes <= 64) || !Overlap(dest, source, static_cast<int64_t>(bytes))) {
    CopyBytes(dest, source, bytes);
  } else {
    std::memmove(dest, source, bytes);
  }
}

// The lowest and one past the highest byte that rows of `bytes` at `first` with `step`
// between them touch.
struct ByteSpan {
  uintptr_t low;
  uintptr_t high;
};
ByteSpan RowsSpan(const uint8_t* first, int32_t step, const RowCopy& copy) {
  const int64_t reach = int64_t{step} * (copy.rows - 1);
  const auto start = reinterpret_cast<uintptr_t>(first);
  const uintptr_t low = reach < 0 ? start - static_cast<uintptr_t>(-reach) : start;
  const uintptr_t high = (reach > 0 ? start + static_cast<uintptr_t>(reach) : start) +
                         static_cast<uintptr_t>(copy.bytes_per_row);
  return {low, high};
}

bool RowsOverlap(const uint8_t* source, const uint8_t* dest, const RowCopy& copy) {
  const ByteSpan from = RowsSpan(source, copy.source_step, copy);
  const ByteSpan to = RowsSpan(dest, copy.dest_step, copy);
  return from.low < to.high && to.low < from.high;
}

// Every row through `move`, the steps applied after each. The description is copied into
// locals first: read through the reference, every store of a row could alias it, and each
// row would wait for the store before it.
template <class Move>
[[gnu::always_inline]] inline void EachRow(const uint8_t* source, uint8_t* dest,
                                           const RowCopy& copy, Move move) {
  const int64_t source_step = copy.source_step;
  const int64_t dest_step = copy.dest_step;
  for (int32_t rows = copy.rows; rows > 0; --rows) {
    move(dest, source);
    source += source_step;
    dest += dest_step;
  }
}

// Rows of two separate areas (two images, or parts of one that do not meet): the row move
// is chosen once for the row length, so a sprite row is one or two vector moves and no
// call. Compiled for processors with 64- and 32-byte vector moves as well; the loader
// picks one.
ROW_CLONES void CopySeparateRows(const uint8_t* source, uint8_t* dest, const RowCopy& copy) {
  using namespace copy_detail;
  using Group64 = uint8_t __attribute__((vector_size(64)));
  const auto bytes = static_cast<size_t>(copy.bytes_per_row);
  if (copy.source_step == copy.bytes_per_row && copy.dest_step == copy.bytes_per_row) {
    // Whole rows of both (a full-width copy): one run.
    std::memcpy(dest, source, bytes * static_cast<size_t>(copy.rows));
  } else if (bytes == 64) {
    EachRow(source, dest, copy,
            [](uint8_t* to, const uint8_t* from) { MoveGroup<Group64>(to, from); });
  } else if (bytes >= 32 && bytes < 64) {
    EachRow(source, dest, copy,
            [bytes](uint8_t* to, const uint8_t* from) { CopyTwoGroups<Group32>(to, from, bytes); });
  } else if (bytes >= 16 && bytes < 32) {
    EachRow(source, dest, copy,
            [bytes](uint8_t* to, const uint8_t* from) { CopyTwoGroups<Group16>(to, from, bytes); });
  } else {
    EachRow(source, dest, copy,
            [bytes](uint8_t* to, const uint8_t* from) { CopyBytes(to, from, bytes); });
  }
}

// The byte-addressed copies of depths 8, 15/16 and 24 with `pixel_bytes` per pixel.
int32_t BlitBytes(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy, int32_t w,
                  int32_t h, int32_t dx, int32_t dy, int32_t pixel_bytes) {
  if (ClipImageRects(source, dest, sx, sy, w, h, dx, dy) != 0) return kBlitNothing;
  const int64_t source_row = int64_t{ir::Width(source)} * pixel_bytes;
  const int64_t dest_row = int64_t{ir::Width(dest)} * pixel_bytes;
  // Rows bottom-up when the source lies above the destination.
  const bool upwards = sy < dy;
  const int64_t first_source_y = upwards ? sy + h : sy;
  const int64_t first_dest_y = upwards ? dy + h : dy;
  const uint8_t* from =
      ir::Pixels(source) + first_source_y * source_row + int64_t{sx} * pixel_bytes;
  uint8_t* to = ir::Pixels(dest) + first_dest_y * dest_row + int64_t{dx} * pixel_bytes;
  const RowCopy rows{static_cast<int32_t>(upwards ? -source_row : source_row),
                     static_cast<int32_t>(upwards ? -dest_row : dest_row), (w + 1) * pixel_bytes,
                     h + 1};
  CopyRows(from, to, rows);
  return kBlitDone;
}

// Bits per pixel 1 or 4: the run starts at bit (x * bits) & 7 of byte (x * bits) / 8.
int32_t BlitBits(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy, int32_t w,
                 int32_t h, int32_t dx, int32_t dy, int32_t pixel_bits) {
  if (ClipImageRects(source, dest, sx, sy, w, h, dx, dy) != 0) return kBlitNothing;
  const int64_t source_row = (int64_t{ir::Width(source)} * pixel_bits + 7) / 8;
  const int64_t dest_row = (int64_t{ir::Width(dest)} * pixel_bits + 7) / 8;
  const bool upwards = sy < dy;
  const int64_t first_source_y = upwards ? sy + h : sy;
  const int64_t first_dest_y = upwards ? dy + h : dy;
  const int64_t source_bit = int64_t{sx} * pixel_bits;
  const int64_t dest_bit = int64_t{dx} * pixel_bits;
  const BitRowCopy rows{static_cast<int32_t>(source_bit & 7), static_cast<int32_t>(dest_bit & 7),
                        static_cast<int32_t>(upwards ? -source_row : source_row),
                        static_cast<int32_t>(upwards ? -dest_row : dest_row), h + 1};
  CopyBitRows(ir::Pixels(source) + first_source_y * source_row + (source_bit >> 3),
              ir::Pixels(dest) + first_dest_y * dest_row + (dest_bit >> 3), (w + 1) * pixel_bits,
              rows);
  return kBlitDone;
}

// The 8 bits that start at bit `position` of a run whose bytes are [0, last_byte] (most
// significant bit first); bits outside the run read as 0, and no other byte is read.
inline uint32_t EightBitsAt(const uint8_t* bytes, int64_t position, int64_t last_byte) {
  const int64_t byte = position >> 3;  // floor, also for the negative positions of the head
  const int32_t shift = static_cast<int32_t>(position & 7);
  const uint32_t high = (byte >= 0 && byte <= last_byte) ? bytes[byte] : 0u;
  if (shift == 0) return high;
  const uint32_t low = (byte + 1 >= 0 && byte + 1 <= last_byte) ? bytes[byte + 1] : 0u;
  return ((high << 8 | low) >> (8 - shift)) & 0xFFu;
}

// One row of CopyBitRows. Each destination byte is formed from the source bits it takes
// and then stored; walking the destination bytes away from the side the source lies on
// reads every source byte before the row's own store can change it.
void CopyBitRow(const uint8_t* source, uint8_t* dest, int64_t bits, int32_t source_bit,
                int32_t dest_bit) {
  const int64_t last_source = (source_bit + bits - 1) >> 3;
  const int64_t last_dest = (dest_bit + bits - 1) >> 3;
  const int64_t shift = int64_t{source_bit} - dest_bit;
  const int32_t tail_bits = static_cast<int32_t>((dest_bit + bits) - last_dest * 8);  // 1..8
  auto store = [&](int64_t j) {
    uint32_t mask = 0xFFu;
    if (j == 0) mask &= 0xFFu >> dest_bit;
    if (j == last_dest) mask &= (0xFFu << (8 - tail_bits)) & 0xFFu;
    const uint32_t value = EightBitsAt(source, j * 8 + shift, last_source);
    dest[j] = static_cast<uint8_t>((dest[j] & ~mask) | (value & mask));
  };
  const auto source_address = reinterpret_cast<uintptr_t>(source) * 8 + source_bit;
  const auto dest_address = reinterpret_cast<uintptr_t>(dest) * 8 + dest_bit;
  if (source_address == dest_address) return;
  if (dest_address > source_address) {
    for (int64_t j = last_dest; j >= 0; --j) store(j);
  } else {
    for (int64_t j = 0; j <= last_dest; ++j) store(j);
  }
}

}  // namespace

int32_t ClipImageRects(const ImageRecord* source, const ImageRecord* dest, int32_t& sx, int32_t& sy,
                       int32_t& w, int32_t& h, int32_t& dx, int32_t& dy) {
  if (source == nullptr || dest == nullptr) return 1;
  int64_t source_x = sx, source_y = sy, dest_x = dx, dest_y = dy;
  int64_t extent_x = int64_t{w} - 1;
  int64_t extent_y = int64_t{h} - 1;
  if (!ClipAxis(source_x, dest_x, extent_x, ir::Width(source) - 1, ir::Width(dest) - 1) ||
      !ClipAxis(source_y, dest_y, extent_y, ir::Height(source) - 1, ir::Height(dest) - 1)) {
    return 1;
  }
  // Every clipped value lies inside an image now, so it fits.
  sx = static_cast<int32_t>(source_x);
  sy = static_cast<int32_t>(source_y);
  dx = static_cast<int32_t>(dest_x);
  dy = static_cast<int32_t>(dest_y);
  w = static_cast<int32_t>(extent_x);
  h = static_cast<int32_t>(extent_y);
  return 0;
}

int32_t BlitImageRect(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy,
                      int32_t w, int32_t h, int32_t dx, int32_t dy) {
  if (source == nullptr) return 1;
  switch (ir::Depth(source)) {
    case 1: return BlitImageRect1(source, dest, sx, sy, w, h, dx, dy);
    case 4: return BlitImageRect4(source, dest, sx, sy, w, h, dx, dy);
    case 8: return BlitImageRect8(source, dest, sx, sy, w, h, dx, dy);
    case 15:
    case 16: return BlitImageRect16(source, dest, sx, sy, w, h, dx, dy);
    case 24: return BlitImageRect24(source, dest, sx, sy, w, h, dx, dy);
    default: return 1;
  }
}

int32_t BlitImageRect1(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy,
                       int32_t w, int32_t h, int32_t dx, int32_t dy) {
  if (!DepthIs(source, 1) || !DepthIs(dest, 1)) return kBlitWrongDepth;
  return BlitBits(source, dest, sx, sy, w, h, dx, dy, 1);
}

int32_t BlitImageRect4(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy,
                       int32_t w, int32_t h, int32_t dx, int32_t dy) {
  if (!DepthIs(source, 4) || !DepthIs(dest, 4)) return kBlitWrongDepth;
  return BlitBits(source, dest, sx, sy, w, h, dx, dy, 4);
}

int32_t BlitImageRect8(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy,
                       int32_t w, int32_t h, int32_t dx, int32_t dy) {
  if (!DepthIs(source, 8) || !DepthIs(dest, 8)) return kBlitWrongDepth;
  return BlitBytes(source, dest, sx, sy, w, h, dx, dy, 1);
}

int32_t BlitImageRect16(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy,
                        int32_t w, int32_t h, int32_t dx, int32_t dy) {
  if (source == nullptr || dest == nullptr) return kBlitNothing;
  if (!IsWordDepth(source) || !IsWordDepth(dest)) return kBlitWrongDepth;
  return BlitBytes(source, dest, sx, sy, w, h, dx, dy, 2);
}

int32_t BlitImageRect24(const ImageRecord* source, ImageRecord* dest, int32_t sx, int32_t sy,
                        int32_t w, int32_t h, int32_t dx, int32_t dy) {
  if (source == nullptr || dest == nullptr) return kBlitNothing;
  if (!DepthIs(source, 24) || !DepthIs(dest, 24)) return kBlitWrongDepth;
  return BlitBytes(source, dest, sx, sy, w, h, dx, dy, 3);
}

void CopyRows(const uint8_t* source, uint8_t* dest, const RowCopy& copy) {
  if (copy.bytes_per_row <= 0 || copy.rows <= 0 || source == dest) return;
  if (!RowsOverlap(source, dest, copy)) {
    CopySeparateRows(source, dest, copy);
    return;
  }
  const auto bytes = static_cast<size_t>(copy.bytes_per_row);
  for (int32_t row = 0; row < copy.rows; ++row) {
    MoveRow(dest, source, bytes);
    source += copy.source_step;
    dest += copy.dest_step;
  }
}

void CopyBitRows(const uint8_t* source, uint8_t* dest, int32_t bits_per_row,
                 const BitRowCopy& copy) {
  if (bits_per_row <= 0 || copy.rows <= 0) return;
  const int32_t source_bit = copy.source_bit & 7;
  const int32_t dest_bit = copy.dest_bit & 7;
  for (int32_t row = 0; row < copy.rows; ++row) {
    CopyBitRow(source, dest, bits_per_row, source_bit, dest_bit);
    source += copy.source_step;
    dest += copy.dest_step;
  }
}

}  // namespace svga
