// The six glyph routines: the shared decoder with a sink per target (the write window, the
// screen cache) and per colour source (one index per layer, a tiled pattern).
#include "svga/draw/glyph_routines.h"

#include <cstring>

#include "svga/banking/bank_tracking.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/core/image_record.h"
#include "svga/draw/cache_queue.h"
#include "svga/draw/colour_index.h"
#include "svga/draw/glyph_decoder.h"
#include "svga/platform/interrupts.h"

namespace svga::svga256 {
namespace {

namespace ir = image_record;

// The cast through int16_t extends the sign, so a cell can start left of or above the screen:
// x_colour 0x0005FFFE gives x = -2, and ThirdByte takes colour 5 from it.
int32_t LowWord(int32_t packed) { return static_cast<int16_t>(static_cast<uint16_t>(packed)); }
uint8_t ThirdByte(int32_t packed) { return static_cast<uint8_t>(packed >> 16); }

// C++ remainders take the sign of the dividend, so a negative one is moved up by one period: -3
// over 8 gives -3, then 5. The period must be above zero.
int32_t NonNegativeRemainder(int32_t value, int32_t period) {
  const int32_t r = value % period;
  return r < 0 ? r + period : r;
}

// Writes through the write window. A run the window holds whole is one store of its
// length; any other run goes byte by byte, moving the window onto each byte it lacks.
class WindowWriter {
 public:
  // Takes the window as it is mapped now. A sink, and with it a writer, is built for each glyph,
  // so these copies do not outlive one glyph.
  WindowWriter() { refresh(); }

  void fill(int32_t offset, int32_t count, uint8_t colour, uint64_t colour8) {
    const uint32_t relative = static_cast<uint32_t>(offset) - window_start_;
    // Unsigned arithmetic lets one compare cover both ends: an offset before the window wraps to a
    // huge value and fails. With 65536 bytes and a count of 8, the last offset that passes is
    // 65528. The second test is needed because the subtraction wraps when the count exceeds the
    // window.
    if (relative <= window_bytes_ - static_cast<uint32_t>(count) &&
        static_cast<uint32_t>(count) <= window_bytes_) {
      uint8_t* at = window_ + relative;
      // Decoded runs are 1, 2, 4 or 8 pixels long; other lengths come from clipping and take the
      // memset. All bytes of colour8 are equal, so byte order does not matter.
      switch (count) {
        case 8: std::memcpy(at, &colour8, 8); break;
        case 4: std::memcpy(at, &colour8, 4); break;
        case 2: std::memcpy(at, &colour8, 2); break;
        case 1: *at = colour; break;
        default: std::memset(at, colour, static_cast<size_t>(count)); break;
      }
      return;
    }
    for (int32_t i = 0; i < count; ++i) put(offset + i, colour);
  }

  // One byte, the window moved onto it when it lies outside.
  void put(int32_t offset, uint8_t colour) {
    if (!WriteWindowHolds(offset)) {
      mapWriteAddr(offset);
      // The copies must be reread after the move, or the next fill would test and write against
      // the old window.
      refresh();
      if (!WriteWindowHolds(offset)) return;  // a memory image: its window cannot move
    }
    *WriteByte(offset) = colour;
  }

  // A run of which every pixel the window holds, when it holds them all.
  uint8_t* whole(int32_t offset, int32_t count) const {
    // The count is tested first here, so the subtraction below it cannot wrap. Null sends the
    // caller to put, pixel by pixel.
    const uint32_t relative = static_cast<uint32_t>(offset) - window_start_;
    if (static_cast<uint32_t>(count) > window_bytes_ ||
        relative > window_bytes_ - static_cast<uint32_t>(count)) {
      return nullptr;
    }
    return window_ + relative;
  }

 private:
  void refresh() {
    window_ = gs.w_window;
    window_start_ = static_cast<uint32_t>(gs.w_win_start);
    window_bytes_ = static_cast<uint32_t>(gs.w_win_end - gs.w_win_start);
  }

  uint8_t* window_ = nullptr;
  uint32_t window_start_ = 0;
  uint32_t window_bytes_ = 0;
};

// Holds the one colour of the current layer, worked out when the layer starts and reused for its
// runs. The font is borrowed and must outlive the sink.
class LayerColours {
 public:
  LayerColours(const Font* font, int32_t x_colour, int32_t y_mode)
      : font_(font), index_(ThirdByte(x_colour)), mode_(ThirdByte(y_mode)) {}
  void choose(int32_t layer) {
    colour_ = GlyphLayerColour(font_, layer, index_, mode_);
    // Repeats the byte eight times: 0x2A becomes 0x2A2A2A2A2A2A2A2A.
    colour8_ = uint64_t{colour_} * 0x0101010101010101ull;
  }
  uint8_t colour() const { return colour_; }
  uint64_t colour8() const { return colour8_; }

 private:
  const Font* font_;
  uint8_t index_;
  int32_t mode_;
  uint8_t colour_ = 0;
  uint64_t colour8_ = 0;
};

class ScreenColourSink {
 public:
  ScreenColourSink(const Font* font, int32_t x_colour, int32_t y_mode)
      : colours_(font, x_colour, y_mode) {}
  void beginLayer(int32_t layer) { colours_.choose(layer); }
  void span(int32_t offset, int32_t, int32_t, int32_t count) {
    writer_.fill(offset, count, colours_.colour(), colours_.colour8());
  }

 private:
  LayerColours colours_;
  WindowWriter writer_;
};

// The pattern pixel under each pen position: rows and columns wrap at the pattern's edges.
class PatternSource {
 public:
  // Needs a pattern with an image, which the callers test before building a sink. Reducing the
  // origins here keeps the later sums in row and column non-negative, as the pen never goes below
  // 0.
  explicit PatternSource(const GlyphPattern* pattern)
      : pixels_(ir::Pixels(pattern->image)),
        width_(ir::Width(pattern->image)),
        height_(ir::Height(pattern->image)),
        origin_x_(NonNegativeRemainder(pattern->origin_x, width_)),
        origin_y_(NonNegativeRemainder(pattern->origin_y, height_)) {}

  const uint8_t* row(int32_t py) const {
    // With a height of 8 and an origin of 5, cell row 4 reads pattern row (5 + 4) % 8 = 1.
    return pixels_ + static_cast<size_t>((origin_y_ + py) % height_) * static_cast<size_t>(width_);
  }
  int32_t column(int32_t px) const { return (origin_x_ + px) % width_; }
  int32_t width() const { return width_; }

 private:
  const uint8_t* pixels_;
  // The sizes must stay declared before the origins: members are initialised in declaration order,
  // and the origins divide by them.
  int32_t width_;
  int32_t height_;
  int32_t origin_x_;
  int32_t origin_y_;
};

// Layers make no difference here: a pixel's colour depends only on its pen position.
class ScreenPatternSink {
 public:
  explicit ScreenPatternSink(const GlyphPattern* pattern) : source_(pattern) {}
  void beginLayer(int32_t) {}
  void span(int32_t offset, int32_t px, int32_t py, int32_t count) {
    const uint8_t* row = source_.row(py);
    const int32_t column = source_.column(px);
    uint8_t* at = writer_.whole(offset, count);
    // A straight copy needs the run whole in the window and unbroken in the pattern row. At width
    // 16 and column 12, a run of 4 is copied, while a run of 8 wraps to column 0 and goes pixel by
    // pixel.
    if (at != nullptr && column + count <= source_.width()) {
      std::memcpy(at, row + column, static_cast<size_t>(count));
      return;
    }
    for (int32_t i = 0; i < count; ++i) {
      writer_.put(offset + i, row[(column + i) % source_.width()]);
    }
  }

 private:
  PatternSource source_;
  WindowWriter writer_;
};

// Appends one entry per pixel to the queue of the pixel's cache page, flushing a full
// queue first, and flushes after every run so that the glyph reaches the screen as it is
// decoded.
void AppendCached(int32_t offset, uint8_t colour) {
  const auto linear = static_cast<uint32_t>(offset);
  const int32_t page = CachePageOf(linear);
  if (!CachePageKnown(page)) return;
  if (CacheQueueFull(page)) {
    gs.routines.flushCache();
    // If the flush made no room the pixel is dropped, so the queue is not written past its end.
    if (CacheQueueFull(page)) return;
  }
  // Reading the queue pointer, storing the entry and advancing must not be split by interrupt-time
  // drawing that appends to the same queue.
  const InterruptsHeld held;
  *gs.cache_ptr[page]++ = CacheEntryBase(colour) | CacheOffsetInPage(linear);
}

class CacheColourSink {
 public:
  CacheColourSink(const Font* font, int32_t x_colour, int32_t y_mode)
      : colours_(font, x_colour, y_mode) {}
  void beginLayer(int32_t layer) { colours_.choose(layer); }
  void span(int32_t offset, int32_t, int32_t, int32_t count) {
    for (int32_t i = 0; i < count; ++i) AppendCached(offset + i, colours_.colour());
    // The flush after a run is made here; AppendCached itself flushes only when a queue is full.
    gs.routines.flushCache();
  }

 private:
  LayerColours colours_;
};

class CachePatternSink {
 public:
  explicit CachePatternSink(const GlyphPattern* pattern) : source_(pattern) {}
  void beginLayer(int32_t) {}
  void span(int32_t offset, int32_t px, int32_t py, int32_t count) {
    const uint8_t* row = source_.row(py);
    const int32_t column = source_.column(px);
    for (int32_t i = 0; i < count; ++i) {
      AppendCached(offset + i, row[(column + i) % source_.width()]);
    }
    gs.routines.flushCache();
  }

 private:
  PatternSource source_;
};

bool CacheOn() { return (gs.lib_flags & kLibCacheAllocated) != 0; }

template <bool kClip>
int32_t ColourGlyph(int32_t x_colour, int32_t y_mode, uint32_t glyph, const Font* font) {
  const uint8_t* codes = glyph_decoder::CodesOf(font, glyph);
  // Also covers a null font, so the sink below, whose colour lookup reads the font, is built only
  // for a real one.
  if (codes == nullptr) return 0;
  ScreenColourSink sink(font, x_colour, y_mode);
  glyph_decoder::Decode<kClip>(codes, LowWord(x_colour), LowWord(y_mode), sink);
  return 0;
}

template <bool kClip>
int32_t PatternGlyph(int32_t x, int32_t y, uint32_t glyph, const GlyphPattern* pattern) {
  // Must come before the sink is built, since PatternSource reads the image at once. The pattern's
  // font is left to CodesOf.
  if (pattern == nullptr || pattern->image == nullptr) return 0;
  const uint8_t* codes = glyph_decoder::CodesOf(pattern->font, glyph);
  if (codes == nullptr) return 0;
  ScreenPatternSink sink(pattern);
  glyph_decoder::Decode<kClip>(codes, x, y, sink);
  return 0;
}

}  // namespace

uint8_t GlyphLayerColour(const Font* font, int32_t layer, uint8_t colour, int32_t mode) {
  // The layer is range-checked before it indexes layer_value below.
  if (mode >= 2 || layer < 0 || layer >= kFontLayers || gs.current_conversion == nullptr) {
    return colour;
  }
  const uint32_t value = font->layer_value[layer];
  // Mode 0 uses only the low 24 bits of the layer value and is answered before the palette test,
  // so it works without a palette.
  if (mode == 0) return ConvertedIndex(ConversionCell(value & 0xFFFFFF));
  if (gs.current_palette == nullptr) return colour;
  const PaletteEntry& entry = gs.current_palette->entry[colour];
  const uint32_t intensity = value >> 24;
  // The division truncates: a component of 200 becomes 100 at intensity 128 and 199 at 255, so the
  // top intensity still falls just short of the palette entry.
  return ConvertedIndex(ConversionCell(static_cast<int32_t>(entry.red * intensity / 256),
                                       static_cast<int32_t>(entry.green * intensity / 256),
                                       static_cast<int32_t>(entry.blue * intensity / 256)));
}

int32_t drawGlyph(int32_t x_colour, int32_t y_mode, uint32_t glyph, const Font* font) {
  return ColourGlyph<false>(x_colour, y_mode, glyph, font);
}

int32_t drawGlyphClipped(int32_t x_colour, int32_t y_mode, uint32_t glyph, const Font* font) {
  return ColourGlyph<true>(x_colour, y_mode, glyph, font);
}

int32_t drawGlyphPattern(int32_t x, int32_t y, uint32_t glyph, const GlyphPattern* pattern) {
  return PatternGlyph<false>(x, y, glyph, pattern);
}

int32_t drawGlyphPatternClipped(int32_t x, int32_t y, uint32_t glyph, const GlyphPattern* pattern) {
  return PatternGlyph<true>(x, y, glyph, pattern);
}

int32_t cacheGlyph(int32_t x_colour, int32_t y_mode, uint32_t glyph, const Font* font) {
  if (!CacheOn()) return 0;
  const uint8_t* codes = glyph_decoder::CodesOf(font, glyph);
  if (codes == nullptr) return 0;
  CacheColourSink sink(font, x_colour, y_mode);
  // Both cache forms decode with clipping, so there is no unclipped variant to choose and pixels
  // outside the view are not queued.
  glyph_decoder::Decode<true>(codes, LowWord(x_colour), LowWord(y_mode), sink);
  return 0;
}

int32_t cacheGlyphPattern(int32_t x, int32_t y, uint32_t glyph, const GlyphPattern* pattern) {
  if (!CacheOn() || pattern == nullptr || pattern->image == nullptr) return 0;
  const uint8_t* codes = glyph_decoder::CodesOf(pattern->font, glyph);
  if (codes == nullptr) return 0;
  CachePatternSink sink(pattern);
  glyph_decoder::Decode<true>(codes, x, y, sink);
  return 0;
}

}  // namespace svga::svga256
