// Seeding the random generator of the numeric utilities from the timer. It lives beside
// the graphics state because it reads the PIT through the platform's ports; the generator
// itself (util/random.h) touches no hardware.
#pragma once

namespace svga::numeric {

/// Latches the count of PIT channel 0 (0 to port 43h), reads its low and then its high
/// byte from port 40h, and seeds value, counter and multiplier with that 16-bit count.
void Randomize();

}  // namespace svga::numeric
