/*
 * Turns a C-style argc and argv into a hosted program, named after the executable without its
 * path, and runs it through the launcher on the standard streams.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "launcher/virtual_pc_run.h"
#include "svga/vpc.h"

namespace svga {

int RunOnVirtualPc(int argc, char** argv, int (*program)()) {
  std::string_view name = argc > 0 && argv[0] != nullptr ? argv[0] : "program";
  if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) {
    name = name.substr(slash + 1);
  }
  // With argc 0 both ends are argv itself, so the list is empty.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const launcher::HostedProgram hosted{name, "Runs this program on a virtual PC.", program};
  return launcher::RunOnVirtualPc(arguments, std::cout, std::cerr, hosted);
}

}  // namespace svga
