// The standard-VGA CRTC routines: scanline length and display start through the CRTC at
// 3D4h and the attribute controller's pixel panning. The chips' own display-start routines
// build on them, and the test program can choose them instead of a chip's own.
#pragma once

#include <cstdint>

namespace svga {

// Standard-VGA CRTC routines through the index port 3D4h.

/// CRTC 13h (offset) = (width / 8) AND FFh, width in bytes per line.
void crtcOffsetK8(uint32_t width);
/// CRTC 13h = (width / 4) AND FFh.
void crtcOffsetK4(uint32_t width);
/// Start address high/low (CRTC 0Ch/0Dh) = bits 11..18 / 3..10 of the byte offset, then
/// pixel panning = offset AND 7.
void crtcStart19(uint32_t offset);
/// CRTC 0Ch/0Dh = bits 10..17 / 2..9, then pixel panning = offset AND 3.
void crtcStart18(uint32_t offset);

/// Writes attribute register 13h (horizontal pixel panning): 3DAh is read to put the
/// attribute controller's flip-flop on the index, then 33h (register 13h with the palette
/// address source bit, so the screen stays on) and the value go to 3C0h.
void WritePixelPanning(uint8_t panning);

}  // namespace svga
