// svgatest itself, in this process: the launcher builds the default card's PC, the script
// answers the dialogue, and at every graphics key wait a snapshot is written.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "end_to_end/card_paths.h"
#include "end_to_end/in_process_run.h"
#include "frontends/png_file.h"
#include "machine/cards/catalogue.h"

namespace end_to_end {
namespace {

namespace fs = std::filesystem;

class ScratchDirectory {
 public:
  ScratchDirectory() {
    char name[] = "/tmp/svgatest_e2e_XXXXXX";
    path_ = mkdtemp(name);
  }
  ~ScratchDirectory() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

long NumberAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  long value = -1;
  if (at == std::string::npos ||
      std::sscanf(text.c_str() + at + label.size(), "%ld", &value) != 1) {
    return -1;
  }
  return value;
}

TEST(LauncherRun, ScriptedRunEndsWithFindingsAndSnapshotsEveryGraphicsWait) {
  ScratchDirectory scratch;
  const fs::path snapshots = scratch.path() / "snaps";
  const ConsoleRun run = RunSvgatest(
      {"--display", "none", "--snapshots", snapshots.string(), "--keys", "257\n0\n0\n0\n"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind("\nSVGA test program :", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\n\nExtra mem test result => "), std::string::npos) << run.out;

  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(snapshots)) ++files;
  const CardExpectation expected = ExpectedPath(*vpc::FindCard(vpc::DefaultCardName()));
  if (expected.path != ProgramPath::graphics) {
    // Text-mode key waits write no snapshots.
    EXPECT_EQ(files, 0) << expected.why;
    return;
  }
  // After the script every wait answers q: one wait per bank of the 640x480 fill and one
  // more, the five figures, and q at the first step of each panning loop.
  const long granularity = NumberAfter(run.out, "\nBank granularity      => ");
  ASSERT_GT(granularity, 0);
  const long fills = (640L * 480 + granularity - 1) / granularity;
  EXPECT_EQ(files, fills + 1 + 5 + 2);

  // The first shows the first granule filled in colour 1 on black.
  vpc::Frame frame;
  std::string error;
  ASSERT_TRUE(frontends::ReadPng((snapshots / "0001.png").string(), frame, error)) << error;
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  const int filled_rows = int(granularity / 640);
  ASSERT_GT(filled_rows, 0);
  EXPECT_NE(frame.pixel(0, 0), frame.pixel(0, 479));
  EXPECT_EQ(frame.pixel(639, filled_rows - 1), frame.pixel(0, 0));
  EXPECT_EQ(frame.pixel(0, filled_rows + 1), frame.pixel(0, 479));
}

}  // namespace
}  // namespace end_to_end
