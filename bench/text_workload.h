// The "text" paragraph of the shared workload definition: twelve lines, 783 printable
// ASCII characters. Used by the text benchmark and by the test that draws it in every
// shipped font.
#pragma once

#include <array>
#include <cstdint>

namespace bench {

inline constexpr std::array<const char*, 12> kParagraph = {
    "The quick brown fox jumps over the lazy dog. Pack my box with five",
    "dozen liquor jugs! How vexingly quick daft zebras jump; sphinx of",
    "black quartz, judge my vow. 0123456789 +-*/=<>()[]{} #$%&@^_|~ ?",
    "In 1991 a 256-colour mode at 640x480 needed 300 KB of video memory,",
    "reached through a 64 KB window at segment A000h and switched banks.",
    "Every scanline of 640 bytes crossed a bank boundary now and then,",
    "so a careful library split its spans at the 64 KB edges. Text was",
    "drawn glyph by glyph from an 8x8 or 8x16 bitmap font, one byte per",
    "glyph row, a set bit meaning foreground and a clear bit background",
    "or nothing at all. Benchmarks of that era counted characters per",
    "second; today we count them again, against memset and memcpy, to",
    "see how far from the physical limit a careful library now lands.",
};
inline constexpr int64_t kParagraphCharacters = 783;

}  // namespace bench
