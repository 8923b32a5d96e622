// The machine speed figures InitGraphics takes (unless lib_flags bit 28 says not to) and
// the video write speed an application may measure. Each test is timed with PIT channel 0
// at its standard rate, with interrupts disabled around the measured loop.
#pragma once

#include <cstdint>

namespace svga {

// MeasureVideoWriteSpeed results.
inline constexpr int32_t kVideoSpeedDone = 0;
inline constexpr int32_t kVideoSpeedTimerRunning = 1;
inline constexpr int32_t kVideoSpeedNoMode = 2;  // no write window to measure
inline constexpr int32_t kVideoSpeedNoMemory = 3;

// speed_alu, speed_muldiv, speed_copy1k, speed_copy128k, speed_copy1m and speed_index.
// A copy test whose block cannot be allocated scores 0 and is left out of the index.
void RunBenchmark();

// Writes 8 KB at the start of the write window four times and sets speed_video from the
// time taken; the window's bytes are put back afterwards. Not while the retrace timer runs
// (it reprograms the PIT).
int32_t MeasureVideoWriteSpeed();

// The score of a test: `scale` / elapsed PIT counts, an elapsed time of 0 counting as 1
// (a clock too coarse to see the loop must not divide by zero).
int32_t SpeedScore(int32_t scale, int32_t elapsed_counts);

}  // namespace svga
