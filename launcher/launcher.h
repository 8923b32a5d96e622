// svgatest: the test program started on the virtual PC its options describe.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "launcher/virtual_pc_run.h"

namespace launcher {

// `arguments` are those after the program name; see RunOnVirtualPc. A run that started
// ends with 0: the test program's result is the last key it read, not a verdict.
int RunSvgatest(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

}  // namespace launcher
