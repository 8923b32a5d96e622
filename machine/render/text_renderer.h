// Text modes drawn as the attribute controller would: each character cell from its
// character and attribute bytes, its glyph in plane 2, the cursor and blinking.
#pragma once

#include <span>

#include "machine/render/display_snapshot.h"
#include "machine/render/frame.h"

namespace vpc {

// The cursor shows in the first 8 of every 16 frames, blinking characters in the first 16
// of every 32.
bool CursorVisible(uint64_t frame_count);
bool BlinkingCharactersVisible(uint64_t frame_count);

// The DAC entry a 4-bit attribute colour reaches: through the colour plane enable (AR12),
// the palette (AR00-AR0F) and the colour select (AR14, with AR10 bit 7).
uint8_t TextColourIndex(const TextDisplay& text, uint8_t attribute_colour);

// Draws `display` (kind text, frame already the size of its width and height).
void RenderText(const DisplaySnapshot& display, std::span<const uint8_t> video_memory,
                Frame& frame);

}  // namespace vpc
