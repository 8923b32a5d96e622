/*
 * Describes the SVGA test program as a HostedProgram and lets RunOnVirtualPc handle the arguments,
 * the machine and the exit status.
 */
#include "launcher/launcher.h"

#include "test/test_program.h"

namespace launcher {
namespace {

int RunTestProgram() {
  svgatest::RunTestProgram();
  return kExitSuccess;
}

}  // namespace

int RunSvgatest(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err) {
  const HostedProgram svgatest{"svgatest", "Runs the SVGA test program on a virtual PC.",
                               RunTestProgram, svgatest::ShowsGraphics, svgatest::UseRetraceTimer};
  return RunOnVirtualPc(arguments, out, err, svgatest);
}

}  // namespace launcher
