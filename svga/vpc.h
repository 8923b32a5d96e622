// Running a program of one's own on the virtual PC, started as svgatest is.
//
//   int Draw() { ... InitGraphics, SetS8Mode, draw, WaitKey, CloseGraphics ... return 0; }
//   int main(int argc, char** argv) { return svga::RunOnVirtualPc(argc, argv, Draw); }
//
// The program then takes svgatest's options (--card, --vram, --display, --snapshots,
// --clock, --keys, --list-cards, --help) and gets the window, terminal and snapshot
// frontends. Link svga::vpc (CMake) or `pkg-config --libs svga-vpc`.
#pragma once

namespace svga {

/// Builds the virtual PC the options in argv describe, shows its screen, attaches the
/// library to it and runs `program`. Returns the program's result, 1 when the PC could not
/// be built or shown or a snapshot could not be written, 2 for a bad option (one line on
/// standard error); --help and --list-cards print their text and return 0.
int RunOnVirtualPc(int argc, char** argv, int (*program)());

}  // namespace svga
