// SetS8Mode: establishes a 256-colour mode and makes the whole library ready to draw in it.
//
// For a VESA mode it reads the mode's description, works out the read and write windows and
// their banking geometry, decides how banks are switched (the linear framebuffer, the VESA
// protected-mode interface, or the VESA BIOS through real-mode interrupts), sets the mode,
// settles the logical scanline length and panning, installs the 8-bit routine set and the
// mode services, computes the pages, maps bank 0 and, the first time, imports the standard
// colormap. Mode 255 is the 320x200 mode 13h; mode 240 makes a memory image the screen.
// With the report log on, every step is described in it.
#pragma once

#include <cstdint>

#include "svga/core/routine_table.h"

namespace svga {

inline constexpr int32_t kModeMcga = 255;         ///< BIOS mode 13h, 320x200
inline constexpr int32_t kModeImageScreen = 240;  ///< a memory image as the screen

// SetS8Mode results.
inline constexpr int32_t kSetModeDone = 0;            ///< the mode is established
inline constexpr int32_t kSetModeNotInitialised = 1;  ///< no InitGraphics, or CloseGraphics since
inline constexpr int32_t kSetModeNoVesa = 2;          ///< a VESA mode on a card without a VESA BIOS
/// The BIOS does not offer the mode usably, or it has no size.
inline constexpr int32_t kSetModeNotUsable = 3;
inline constexpr int32_t kSetModeNot8Bit = 4;  ///< the mode is not one of 256 colours
/// The BIOS refused to set the mode, or the scanline length could not be settled.
inline constexpr int32_t kSetModeFailed = 5;
/// No windowed access (and no linear framebuffer), or windows that cannot be used.
inline constexpr int32_t kSetModeNoWindows = 6;

/// Establishes `mode`. `width` asks for a logical scanline length in pixels; 0 or a value
/// not above the mode's width keeps the BIOS's. Mode 240 has no image this way and gives
/// UseImageAsScreen's result for none (3). Also the routine-table entry setMode.
int32_t SetS8Mode(int32_t mode, int32_t width);

/// SetS8Mode(240, image): UseImageAsScreen(image) after the locking steps. Any other mode is
/// set as SetS8Mode(mode, 0).
int32_t SetS8Mode(int32_t mode, ImageRecord* image);

}  // namespace svga
