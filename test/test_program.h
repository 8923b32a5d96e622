// The SVGA test program: identifies the display hardware, asks for a VESA 256-colour mode
// and three low-level methods, runs the visual tests of bank switching, the windows,
// pixels, lines, rectangles, the logical width and panning, measures the video memory by
// bank aliasing, returns to the video mode it found and prints what it learned.
#pragma once

#include <cstdint>

namespace svgatest {

// The mode the program sets when the answer is below 256 (or no number): 640x480.
inline constexpr int32_t kDefaultMode = 257;
inline constexpr int32_t kFirstVesaMode = 256;

// The visual tests and the memory test, in order, in the mode that is set with the banking
// and the methods chosen; each test ends at a key wait. The memory test's result.
int32_t RunGraphicsTests();

// Whether the chip detected on the attached machine switches banks the tests can use.
bool HasBankSwitchingForTests();
// Whether the visual tests can run on the attached machine: the chip's banks are usable
// and the VESA BIOS offers one of the program's modes in the card's memory. Run after
// DetectChipset; it initialises the graphics system (without the speed benchmark).
bool ShowsGraphics();

// Whether the program starts the library's retrace timer once its graphics mode is set,
// as an application may (off unless asked for: the soak runs turn it on).
void UseRetraceTimer(bool on);

// The program's main routine. Runs on the machine the platform layer is attached to and
// returns the code of the last key pressed (the key that ended it).
int RunTestProgram();

}  // namespace svgatest
