// svgatest: builds the virtual PC its options describe, shows it through a frontend,
// attaches it to the library and runs the test program on it.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace launcher {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// `arguments` are those after the program name. Help and the card list go to `out`,
// problems to `err` as one line each.
int RunSvgatest(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

}  // namespace launcher
