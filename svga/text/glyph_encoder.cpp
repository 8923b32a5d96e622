/*
 * Compresses bitmap rows into draw, skip and move-down codes. EncodeGlyph finds each run of ink,
 * MoveTo brings the pen to its start, and Run writes its length as draw codes. The Pen mirrors
 * where a decoder stands after the codes so far, so it must be updated with every code that moves.
 */
#include "svga/text/glyph_encoder.h"

namespace svga {
namespace {

constexpr uint8_t kNextRowFlag = 0x80;
constexpr uint8_t kDraw8 = 0x30;
constexpr uint8_t kDraw4 = 0x20;
constexpr uint8_t kDraw2 = 0x10;
constexpr uint8_t kDraw1 = 0x00;
constexpr uint8_t kSkipBase = 0x40;
constexpr uint8_t kSkip64 = 0x7F;
constexpr uint8_t kMoveDownBase = 0xC0;
constexpr uint8_t kMoveDown16 = 0xCF;

// Once a code does not fit, at_ becomes null: later puts do nothing and position() reports the
// failure.
class CodeWriter {
 public:
  CodeWriter(uint8_t* out, uint8_t* end) : at_(out), end_(end) {}
  void put(uint8_t code) {
    if (at_ == nullptr) return;
    if (at_ >= end_) {
      at_ = nullptr;
      return;
    }
    *at_++ = code;
  }
  uint8_t* position() const { return at_; }

 private:
  uint8_t* at_;
  uint8_t* end_;
};

struct Pen {
  int32_t row = 0;     // the encoder's idea of the pen row
  int32_t column = 0;  // pen column within the row
};

// The flags the first draw code of a run at (row, start) carries after the moves.
uint8_t MoveTo(CodeWriter& codes, Pen& pen, int32_t row, int32_t start) {
  uint8_t flags = 0;
  // The flag clears x in the decoder, so no skip may come before it; from column 0, a start below
  // 15 needs none.
  if (row == pen.row + 1 && start < 15) {
    pen.row = row;
    flags = kNextRowFlag;
  } else if (row != pen.row) {
    // Going from row 0 to row 20 writes 0xCF for 16 rows, then 0xC3 for the last 4.
    while (row - pen.row > 15) {
      codes.put(kMoveDown16);
      pen.row += 16;
    }
    if (row == pen.row + 1 && start < 15) {
      pen.row = row;
      flags = kNextRowFlag;
    } else if (row != pen.row) {
      codes.put(static_cast<uint8_t>(kMoveDownBase + (row - pen.row - 1)));
      pen.row = row;
    }
  }
  // A gap of 70 writes 0x7F for 64 columns and leaves 6 for the draw code's low four bits.
  while (start - pen.column > 15) {
    const int32_t gap = start - pen.column;
    if (gap < 64) {
      codes.put(static_cast<uint8_t>(kSkipBase + gap - 1));
      pen.column = start;
    } else {
      codes.put(kSkip64);
      pen.column += 64;
    }
  }
  return static_cast<uint8_t>(flags | (start - pen.column));
}

// Only the first code carries the flags; a run of 13 becomes draws of 8, 4 and 1.
void Run(CodeWriter& codes, uint8_t flags, int32_t length) {
  auto put = [&](uint8_t draw) {
    codes.put(static_cast<uint8_t>(draw | flags));
    flags = 0;
  };
  for (; length >= 8; length -= 8) put(kDraw8);
  if ((length & 4) != 0) put(kDraw4);
  if ((length & 2) != 0) put(kDraw2);
  if ((length & 1) != 0) put(kDraw1);
}

}  // namespace

uint8_t* EncodeGlyph(uint8_t* out, uint8_t* end, const uint8_t* pixels, int32_t width,
                     int32_t height, int32_t stride, int32_t key) {
  CodeWriter codes(out, end);
  if (out == nullptr || pixels == nullptr) return nullptr;
  const bool ink_is_key = key < kEncodeInkIsNotKey;
  const auto key_byte = static_cast<uint8_t>(key);
  // Key 261 gives key_byte 5 with ink_is_key false, so every pixel but 5 is ink.
  auto ink = [&](uint8_t pixel) { return (pixel == key_byte) == ink_is_key; };

  Pen pen;
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* row = pixels + static_cast<int64_t>(r) * stride;
    pen.column = 0;
    int32_t s = 0;
    while (s < width) {
      if (!ink(row[s])) {
        ++s;
        continue;
      }
      int32_t e = s + 1;
      while (e < width && ink(row[e])) ++e;
      const uint8_t flags = MoveTo(codes, pen, r, s);
      Run(codes, flags, e - s);
      pen.column = e;
      s = e;
    }
  }
  return codes.position();
}

}  // namespace svga
