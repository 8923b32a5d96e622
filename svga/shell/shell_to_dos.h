// ShellToDos: leaves graphics for a command interpreter and comes back to the same
// picture, palette and mode.
//
// The interpreter is the user's shell: $SHELL, or /bin/sh when that is not set. It runs
// with the program's standard input and output and ShellToDos waits for it to end.
// SetShellCommand chooses another program (a test uses `true`); the program is started
// without arguments, looked up through PATH when the name has no slash.
#pragma once

#include <cstdint>

namespace svga {

// ShellToDos results.
inline constexpr int32_t kShellDone = 0;           ///< the program ran and the screen is back
inline constexpr int32_t kShellNoPicture = 1;      ///< no memory to keep the screen picture
inline constexpr int32_t kShellModeFailed = 2;     ///< re-establishing the mode failed
inline constexpr int32_t kShellNoMode = 3;         ///< cur_mode is -1
inline constexpr int32_t kShellCursorUnnamed = 4;  ///< the cursor's image has no name
inline constexpr int32_t kShellNoPalette = 5;      ///< there is no current palette

/// The program ShellToDos runs; null or "" goes back to the user's shell.
void SetShellCommand(const char* program);
/// The program the next ShellToDos runs.
const char* ShellCommand();

/// 1. The screen picture over the view is kept in a listed image (color_bits deep, the
///    view's size, under a name from UniqueName), read with getImage.
/// 2. The current palette's bytes are kept, the DAC is read into the current palette, the
///    retrace timer is stopped if it runs, BIOS text mode 3 is set and the interpreter runs.
/// 3. setMode(cur_mode, logx) re-establishes the mode; then the picture goes back where it
///    was with putImage, the retrace timer starts again if it ran, the DAC is loaded from the
///    current palette, the palette gets its kept bytes, and the view the application had is set
///    again.
/// lib_flags is put back as it was at the start, except for the bits that say whether the
/// retrace timer runs (and at a fixed period) and whether drawing goes into an image, which
/// tell what is so afterwards. The picture is unloaded at the end, also when the mode could
/// not be set again. With the mouse cursor shown, a cursor image that has no name in the
/// image list gives 4 (the picture is released and nothing else is done).
int32_t ShellToDos();

}  // namespace svga
