// The character generator: plane 2 of video memory, where text modes find their glyphs.
//
// In this machine's video memory the text planes are laid out as the CPU sees them in
// odd/even mode: planes 0 and 1 alternate byte by byte from offset 0 (character, attribute,
// character, ...), and plane 2 is the 64 KB from kPlane2Offset. A character's glyph is 32
// bytes at its code times 32, one byte per scan line (bit 7 the leftmost dot), inside one
// of eight 8 KB maps that SR03 selects for the two halves of the attribute's bit 3.
#pragma once

#include <cstdint>
#include <span>

#include "machine/memory/video_memory.h"
#include "machine/memory/window_map.h"

namespace vpc {

class VgaCore;

inline constexpr uint32_t kPlane2Offset = 0x20000;
inline constexpr uint32_t kPlaneBytes = 0x10000;
inline constexpr uint32_t kGlyphStride = 32;
inline constexpr int kCharacterMaps = 8;

// Offset of character map `map` (0-7) from the start of plane 2: maps 0-3 at 16 KB steps,
// 4-7 in the 8 KB between them.
uint32_t CharacterMapOffset(int map);
// SR03: map A (bits 2-3 and 5, used when attribute bit 3 is set) and map B (bits 0-1 and 4).
int CharacterMapA(uint8_t character_map_select);
int CharacterMapB(uint8_t character_map_select);

// Writes `count` glyphs of `height` rows (`rows` holds them back to back) for codes
// `first`... into map `map`, as interrupt 10h 11h does. Codes past FFh are dropped, as
// are rows past 32.
void LoadGlyphs(VideoMemory& memory, std::span<const uint8_t> rows, int height, int first,
                int count, int map);

// With the sequencer and graphics controller set up for plane 2 alone (SR02 = 04h, SR04
// odd/even and chain-4 off for writes; GR04 = 02h, read mode 0, GR05 odd/even off for
// reads), the window shows plane 2 from its start, as a font load through A0000h expects.
void SelectPlane2Window(const VgaCore& core, WindowMap& map);

}  // namespace vpc
