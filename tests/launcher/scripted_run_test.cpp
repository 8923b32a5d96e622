// svgatest run from a script, as a test harness or CI runs it: it ends by itself, takes
// its keys from --keys or standard input, and its snapshot shows what the program drew.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontends/png_file.h"
#include "launcher/run_program.h"
#include "machine/render/renderer.h"
#include "test/demonstration.h"

namespace launcher_test {
namespace {

namespace fs = std::filesystem;

const std::string kSvgatest = SVGATEST_BINARY;

class ScratchDirectory {
 public:
  ScratchDirectory() {
    char name[] = "/tmp/svgatest_run_XXXXXX";
    path_ = mkdtemp(name);
  }
  ~ScratchDirectory() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(ScriptedRun, SnapshotShowsTheDemonstrationPicture) {
  ScratchDirectory scratch;
  const fs::path snapshots = scratch.path() / "new" / "snaps";
  const ProgramRun run = RunProgram(
      kSvgatest, {"--display", "none", "--snapshots", snapshots.string(), "--keys", "x"}, "");
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("Back in text mode after the key 'x'."), std::string::npos) << run.out;

  // One key wait in graphics, one snapshot.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(snapshots)) files.push_back(entry.path().filename());
  ASSERT_EQ(files, std::vector<std::string>{"0001.png"});

  vpc::Frame frame;
  std::string error;
  ASSERT_TRUE(frontends::ReadPng((snapshots / "0001.png").string(), frame, error)) << error;
  ASSERT_EQ(frame.width, svgatest::kDemonstrationWidth);
  ASSERT_EQ(frame.height, svgatest::kDemonstrationHeight);
  int wrong = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const svgatest::DacColour colour =
          svgatest::DemonstrationColour(svgatest::DemonstrationPixel(x, y));
      const std::array<uint8_t, 3> expected = {vpc::DacComponentTo8Bit(colour.red),
                                               vpc::DacComponentTo8Bit(colour.green),
                                               vpc::DacComponentTo8Bit(colour.blue)};
      if (frame.pixel(x, y) != expected && ++wrong <= 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(frame.pixel(x, y)[0]) << ","
                      << int(frame.pixel(x, y)[1]) << "," << int(frame.pixel(x, y)[2]);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ScriptedRun, KeysComeFromTheOptionOrStandardInputAndEndInQ) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string expected;
  } cases[] = {
      {"--keys", {"--display", "none", "--keys", "z"}, "", "after the key 'z'."},
      {"--keys wins over standard input", {"--display", "none", "--keys", "z"}, "y", "after the key 'z'."},
      {"standard input", {"--display", "none"}, "\\e", "after the key 1Bh."},
      {"extended key", {"--display", "none", "--keys", "\\U"}, "", "after the key 0, 48h."},
      {"script ended", {"--display", "none"}, "", "after the key 'q'."},
      {"display defaults to none without a terminal", {"--keys", "k"}, "", "after the key 'k'."},
  };
  for (const auto& test : cases) {
    const ProgramRun run = RunProgram(kSvgatest, test.arguments, test.input);
    EXPECT_EQ(run.exit_status, 0) << test.name << ": " << run.err;
    EXPECT_NE(run.out.find(test.expected), std::string::npos) << test.name << ": " << run.out;
  }
}

TEST(ScriptedRun, BadOptionEndsWithStatusTwoAndOneLine) {
  const ProgramRun run = RunProgram(kSvgatest, {"--card", "no-such-card"}, "");
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "svgatest: unknown card 'no-such-card' (svgatest --list-cards shows the cards)\n");
}

}  // namespace
}  // namespace launcher_test
