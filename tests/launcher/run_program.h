// Runs a program with arguments and standard input, collecting its output and exit status.
#pragma once

#include <string>
#include <vector>

namespace launcher_test {

struct ProgramRun {
  int exit_status = -1;  // -1: it did not end by itself in time and was killed
  std::string out;
  std::string err;
};

// Standard input is `input` through a pipe; the program is killed after `limit_s` so a
// run that never ends fails the test instead of hanging it.
ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                      const std::string& input, int limit_s = 120);

}  // namespace launcher_test
