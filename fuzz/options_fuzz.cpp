// svgatest's command line: any arguments (the input split at NUL bytes) are taken or
// refused with one line; nothing else happens.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments(1);
  for (size_t at = 0; at < size; ++at) {
    if (data[at] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back().push_back(static_cast<char>(data[at]));
    }
  }
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  launcher::Options options;
  std::string error;
  if (!launcher::ParseOptions(views, options, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    // Messages show user text escaped: no control character reaches the terminal.
    for (const char c : error) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    }
    return 0;
  }
  if (options.scale < 0 || options.scale > launcher::kLargestScale) std::abort();
  if (!launcher::CheckCard(options, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    for (const char c : error) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    }
  }
  return 0;
}
