// The visual tests, in the order the program runs them. Each draws through the library in
// the mode that is set and waits for a key where the user is to look; the panning tests
// end early on q.
#pragma once

#include <cstdint>

namespace svgatest {

// Lines of the fan; line i runs from (i * physx / 85, 0) to ((i + 35) * physx / 85,
// physy - 1) in colour i.
inline constexpr int32_t kFanLines = 50;
inline constexpr int32_t kFanSpacing = 85;
inline constexpr int32_t kFanSpread = 35;

// The bank limit the tests of the enlarged logical screen need: every bank of it passes.
inline constexpr int32_t kUnlimitedBanks = 10000;
// Logical widths of the width test: 1000 pixels, or 40 more than a width of 1000 or more.
inline constexpr int32_t kTestLogicalWidth = 1000;
inline constexpr int32_t kTestWidthIncrease = 40;

// Bank after bank, the first bank_granularity bytes of the write window are filled with
// the bank number + 1, one key per bank, until the screen is covered; one more key after.
void BankFillTest();
// ClearView(0) and the fan of lines.
void DrawLineFan();
// Upside down by copying rows through the read and write windows (rows physx bytes apart).
void VerticalFlipTest();
// Left to right by swapping bytes through the windows while a row lies inside one bank;
// rows across a bank boundary go through getPixel and putPixel.
void HorizontalMirrorTest();
// The logical width test: a wider logical screen (when a scanline routine is set),
// colour 1 right of the physical width and nested rectangles over the whole height.
void LogicalWidthTest();
// One display start step per key along the first row (ends early on q), then one per key
// down the rows until q.
void HorizontalPanningTest();
void VerticalPanningTest();

}  // namespace svgatest
