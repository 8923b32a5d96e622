// Turning colours into palette indexes in the 8-bit modes, through the current
// conversion table, and mixing the colours of two entries of the current palette.
//
// Without a current conversion table every lookup gives 0; without a current palette the
// mixing operations give 0. Indexes take their low 8 bits.
#pragma once

#include "svga/core/palette_types.h"

namespace svga {

/// The table cell of 5-bit cell coordinates (each 0..31).
int LookupColourCell(int red5, int green5, int blue5);

/// The palette index the current conversion table gives a colour of components 0..255.
int MatchColour(int red, int green, int blue);
// Any components; each clamped to 0..255 first.
/// MatchColour with each component clamped to 0..255 first.
int MatchColourClamped(int red, int green, int blue);
/// The palette index the current conversion table gives a PackedRGB colour.
int MatchPackedColour(PackedRGB colour);

/// weight x colour a + (256 - weight) x colour b, weight clamped to 0..256. Equal indexes
/// give that index without a lookup.
int BlendColours(int index_a, int index_b, int weight);
/// Colour a + colour b, each component capped at 255.
int AddColours(int index_a, int index_b);
/// Colour b - colour a, each component floored at 0.
int SubtractColours(int index_a, int index_b);
/// A gray of colour a's brightness, colour b's components acting as per-channel weights in
/// sixteenths (1 + component / 16). Weights beyond the documented limit (a sum of 26)
/// give the brightest gray cell rather than a cell outside the table.
int WeightedGray(int index_a, int index_b);

}  // namespace svga
