// svgatest itself, in this process: the launcher builds the default card's PC, the script
// answers the dialogue, and at every graphics key wait a snapshot is written.
#include <gtest/gtest.h>

#include <algorithm>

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

TEST(LauncherRun, ScriptedRunEndsWithFindingsAndSnapshotsEveryWait) {
  ScratchDirectory scratch;
  const fs::path snapshots = scratch.path() / "snaps";
  const ConsoleRun run = RunSvgatest(
      {"--display", "none", "--snapshots", snapshots.string(), "--keys", "257\n0\n0\n0\n"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind("\nSVGA test program :", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\n\nExtra mem test result => "), std::string::npos) << run.out;

  // Every key wait writes one: the text screens of the dialogue and the pictures.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(snapshots)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  int text_screens = 0;
  int pictures = 0;
  std::string first_picture;
  for (const fs::path& file : files) {
    vpc::Frame shot;
    std::string failure;
    ASSERT_TRUE(frontends::ReadPng(file.string(), shot, failure)) << failure;
    if (shot.width == 720 && shot.height == 400) {
      ++text_screens;
    } else {
      if (first_picture.empty()) first_picture = file.filename().string();
      ++pictures;
    }
  }
  // Four answers, then "any key" before graphics or to exit.
  EXPECT_GE(text_screens, 5);
  const CardExpectation expected = ExpectedPath(*vpc::FindCard(vpc::DefaultCardName()));
  if (expected.path != ProgramPath::graphics) {
    EXPECT_EQ(pictures, 0) << expected.why;
    return;
  }
  // After the script every wait answers q: one wait per bank of the 640x480 fill and one
  // more, the five figures, and q at the first step of each panning loop.
  const long granularity = NumberAfter(run.out, "\nBank granularity      => ");
  ASSERT_GT(granularity, 0);
  const long fills = (640L * 480 + granularity - 1) / granularity;
  EXPECT_EQ(pictures, fills + 1 + 5 + 2);

  // The first shows the first granule filled in colour 1 on black.
  vpc::Frame frame;
  std::string error;
  ASSERT_TRUE(frontends::ReadPng((snapshots / first_picture).string(), frame, error)) << error;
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
