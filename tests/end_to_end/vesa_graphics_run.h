// The program's graphics tests on a card whose chip the detection does not know (the VESA
// cards): the mode is set as the program sets it, the standard scanline and display-start
// routines are chosen, and the tests run over the banking the VESA BIOS set up. The
// program's own dialogue stops before graphics on such a card.
#pragma once

#include <cstdint>
#include <string>

#include "end_to_end/in_process_run.h"

namespace end_to_end {

// The run's exit_status when SetS8Mode refused mode 257.
inline constexpr int kModeNotSet = -2;

// exit_status is the memory test's result.
ConsoleRun RunVesaGraphics(const std::string& card, int32_t scanline_method,
                           int32_t display_offset_method, KeyWaitObserver& observer);

}  // namespace end_to_end
