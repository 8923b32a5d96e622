// Routines for XGA adapters, on the adapter the XGA probe found last (ExtPort is its I/O
// base io, CoprocSegment the segment of its coprocessor registers, ApertureBase its
// video memory aperture).
#pragma once

#include <cstdint>

namespace svga {

/// Pixel map A over the adapter's aperture: the 64 KB aperture at A0000h on (io + 1 = 01h),
/// Intel byte order (io + 9 bit 3 clear), base, width, height and the pixel format (4 for
/// 16 bits, 3 for 8 bits, 2 otherwise) in the coprocessor registers, then the extended
/// graphics mode (io bits 0-2 = 4). Does nothing when the coprocessor area cannot be
/// reached.
void xgaSetPixelMap(int width, int height, int bits);
/// Palette entry `index` through registers 60h/61h (index) and 65h (red, green, blue), with
/// the palette mask 64h at 00h meanwhile so that no half-written colour shows.
void xgaSetPaletteEntryBlanked(int index, int r, int g, int b);
/// The same without blanking the palette meanwhile.
void xgaSetPaletteEntry(int index, int r, int g, int b);
/// Clears interrupt status bit `bit` (0: start of blanking, 1: start of picture) at io + 5
/// and waits until the adapter sets it again or a key is waiting.
void xgaWaitStatus(int bit);

}  // namespace svga
