// Single pixels of the SVGA256 set: put, exclusive-or, read, the RGB forms and the
// screen-cache pixel.
#include "svga/banking/bank_tracking.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/cache_queue.h"
#include "svga/draw/colour_index.h"
#include "svga/draw/pixel_address.h"
#include "svga/draw/raster_ops.h"
#include "svga/draw/svga256.h"
#include "svga/platform/interrupts.h"

namespace svga::svga256 {
namespace {

// Makes `offset` writable by selecting its bank. False when the window still does not
// hold it: a memory image, whose window cannot move, and an offset beyond it.
bool ReachWrite(int32_t offset) {
  if (WriteWindowHolds(offset)) return true;
  setWriteBank(BankOfOffset(offset));
  return WriteWindowHolds(offset);
}

bool ReachWriteMapped(int32_t offset) {
  if (WriteWindowHolds(offset)) return true;
  mapWriteAddr(offset);
  return WriteWindowHolds(offset);
}

bool ReachRead(int32_t offset) {
  if (ReadWindowHolds(offset)) return true;
  setReadBank(BankOfOffset(offset));
  return ReadWindowHolds(offset);
}

bool ReachReadMapped(int32_t offset) {
  if (ReadWindowHolds(offset)) return true;
  mapReadAddr(offset);
  return ReadWindowHolds(offset);
}

void StoreConverted(int32_t x, int32_t y, int32_t cell) {
  if (!InView(x, y) || gs.current_conversion == nullptr) return;
  const int32_t offset = PixelOffset(x, y);
  if (!ReachWriteMapped(offset)) return;
  *WriteByte(offset) = ConvertedIndex(cell);
}

}  // namespace

void putPixel(int32_t x, int32_t y, int32_t colour) {
  if (!InView(x, y)) return;
  const int32_t offset = PixelOffset(x, y);
  if (!ReachWrite(offset)) return;
  *WriteByte(offset) = static_cast<uint8_t>(colour);
}

void xorPixel(int32_t x, int32_t y, int32_t colour) {
  if (!InView(x, y)) return;
  const int32_t offset = PixelOffset(x, y);
  XorOp::placeOffset(offset);
  if (!XorOp::holds(offset)) return;
  XorOp::apply(WriteByte(offset), static_cast<uint8_t>(colour));
}

int32_t getPixel(int32_t x, int32_t y) {
  const int32_t offset = PixelOffset(x, y);
  if (!ReachRead(offset)) return 0;
  return *ReadByte(offset);
}

void putPixelRgb(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue) {
  StoreConverted(x, y, ConversionCell(red, green, blue));
}

void putPixelPacked(int32_t x, int32_t y, PackedRGB colour) {
  StoreConverted(x, y, ConversionCell(colour));
}

PackedRGB getPixelRgb(int32_t x, int32_t y) {
  const int32_t offset = PixelOffset(x, y);
  if (!ReachReadMapped(offset) || gs.current_palette == nullptr) return 0;
  return PaletteColour(*ReadByte(offset));
}

void cachePixel(int32_t x, int32_t y, int32_t colour) {
  if (!InView(x, y)) return;
  const uint32_t offset = static_cast<uint32_t>(PixelOffset(x, y));
  const int32_t page = CachePageOf(offset);
  if (!CachePageKnown(page)) return;
  if (CacheQueueFull(page)) {
    if (gs.routines.flushCache != nullptr) gs.routines.flushCache();
    // A flush that could not make room leaves the pixel out rather than overrun the part.
    if (CacheQueueFull(page)) return;
  }
  // The retrace tick may flush the cache: the append and the pointer move are one step.
  const InterruptsHeld held;
  *gs.cache_ptr[page]++ = CacheEntryBase(static_cast<uint8_t>(colour)) | CacheOffsetInPage(offset);
}

}  // namespace svga::svga256
