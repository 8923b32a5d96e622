// CloseGraphics: undoes InitGraphics and SetS8Mode. The locked regions are unlocked, the
// transfer buffer, the screen cache, the palettes, the copy of the VESA protected-mode
// interface and the region fills' edge storage are freed, the video mode found at start-up
// comes back and the PIT runs at its standard rate again.
//
// lib_flags bit 8 stays set, so InitGraphics does not run a second time; SetS8Mode then
// fails with 1, since the transfer buffer every VESA call needs is gone.
#pragma once

namespace svga {

/// Nothing happens unless InitGraphics succeeded. The edge-table blocks (edge_table,
/// edge_pool) are heap blocks of the region fills, released with std::free.
void CloseGraphics();

}  // namespace svga
