// InstallSvga256Routines: the routine-table entries of the 256-colour packed-pixel modes.
#include "svga/core/graphics_state.h"
#include "svga/draw/fills.h"
#include "svga/draw/glyph_routines.h"
#include "svga/draw/image_transfers.h"
#include "svga/draw/pixel_stream.h"
#include "svga/draw/scaled_blit.h"
#include "svga/draw/svga256.h"

namespace svga {

// Points the routine table in the shared graphics state at one matching set of drawing routines.
// Callers such as DrawLine look their kernel up there on each call, so the new set takes effect
// with the next call. Only the entries named here change; cachePixel, reserveCache and flushCache,
// which cached drawing also uses, keep their values.
void InstallSvga256Routines() {
  RoutineTable& table = gs.routines;
  // DrawLine hands a zero-length line straight here without a view test, so this routine must clip
  // for itself.
  table.putPixel = svga256::putPixel;
  table.putPixelPoly = svga256::putPixel;
  table.xorPixel = svga256::xorPixel;
  table.getPixel = svga256::getPixel;
  table.putPixelRgb = svga256::putPixelRgb;
  table.putPixelPacked = svga256::putPixelPacked;
  table.getPixelRgb = svga256::getPixelRgb;
  table.hLine = svga256::hLine;
  table.vLine = svga256::vLine;
  table.vLine2 = svga256::vLine;
  table.vLineXor = svga256::vLineXor;
  table.fillRect = svga256::fillRect;

  // Down means y grows once the ends are ordered by x: (0,0)-(10,5) and its reverse both run
  // lineXDown, (0,5)-(10,0) runs lineXUp.
  table.lineXDown = svga256::lineXDown;
  table.lineXUp = svga256::lineXUp;
  table.lineYRight = svga256::lineYRight;
  table.lineYLeft = svga256::lineYLeft;
  table.lineXDownXor = svga256::lineXDownXor;
  table.lineXUpXor = svga256::lineXUpXor;
  table.lineYRightXor = svga256::lineYRightXor;
  table.lineYLeftXor = svga256::lineYLeftXor;
  // The cached kernels rely on DrawLine reserving room first: 11 entries for (0,0)-(10,5).
  table.lineXDownCached = svga256::lineXDownCached;
  table.lineXUpCached = svga256::lineXUpCached;
  table.lineYRightCached = svga256::lineYRightCached;
  table.lineYLeftCached = svga256::lineYLeftCached;

  table.beginPixelRow = beginPixelRow;
  // Takes no position, so beginPixelRow must have set the stream state first.
  table.putNextPixel = putNextPixel;

  table.putImage = svga256::putImage;
  table.putImageTransparent = svga256::putImageTransparent;
  table.getImage = svga256::getImage;
  table.getImageTiled = svga256::getImageTiled;
  table.stretchImage = svga256::stretchImage;
  table.stretchImage2 = svga256::stretchImage2;
  table.stretchImage4 = svga256::stretchImage4;

  table.drawGlyph = svga256::drawGlyph;
  table.drawGlyphClipped = svga256::drawGlyphClipped;
  table.drawGlyphPattern = svga256::drawGlyphPattern;
  table.drawGlyphPatternClipped = svga256::drawGlyphPatternClipped;

  table.fillRegion = svga256::fillRegion;
  table.fillRegionCached = svga256::fillRegionCached;
  table.fillRegionPattern = svga256::fillRegionPattern;
  table.fillSpans = svga256::fillSpans;
  table.fillSpansCached = svga256::fillSpansCached;
  table.fillSpansPattern = svga256::fillSpansPattern;
  table.floodFill = svga256::floodFill;
  table.floodFillBorder = svga256::floodFillBorder;
}

}  // namespace svga
