// A disk that fills up under the report log and under svgatest's snapshots: the report
// holds whole entries only (no report at all when its header does not fit), InitGraphics
// and SetS8Mode carry on with the log failing and CloseGraphics brings text mode back;
// svgatest stops at the first snapshot that does not fit with one line and status 1, and
// every snapshot it leaves is a whole picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/temp_directory.h"
#include "frontends/png_file.h"
#include "machine/bios/bios_data_area.h"
#include "machine/memory/address_space.h"
#include "machine/virtual_pc.h"
#include "reliability/file_size_limit.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/files/report_log.h"
#include "svga/modes/close_graphics.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/library_state.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/platform/machine.h"

namespace reliability_test {
namespace {

using svga::gs;
using svga_test::ReadFile;

constexpr char kReport[] = "GRAP_INF.0";

class ReportLogOnAFullDisk : public testing::Test {
 protected:
  void SetUp() override { svga::ResetLibraryState(); }
  void TearDown() override { svga::ResetLibraryState(); }
  svga_test::TempDirectory directory_;
};

TEST_F(ReportLogOnAFullDisk, AHeaderThatDoesNotFitLeavesNoReport) {
  for (const rlim_t limit : {rlim_t{0}, rlim_t{20}}) {
    gs.lib_flags |= svga::kLibReportLog;
    {
      FileSizeLimit full_disk(limit);
      EXPECT_EQ(svga::CreateReport(), 1) << limit;
      svga::LogWrite("an entry that goes nowhere\n");
    }
    EXPECT_FALSE(std::filesystem::exists(kReport)) << limit;
    EXPECT_EQ(gs.report_name[0], '\0');
  }
}

TEST_F(ReportLogOnAFullDisk, AnEntryThatDoesNotFitIsCutOffWhole) {
  gs.lib_flags |= svga::kLibReportLog;
  const std::string first(40, 'a'), second(200, 'b'), third(30, 'c');
  std::string header;
  {
    FileSizeLimit full_disk(200);
    ASSERT_EQ(svga::CreateReport(), 0);
    header = ReadFile(kReport);
    ASSERT_LT(header.size() + first.size(), 200u);
    svga::LogWrite((first + "\n").c_str());
    svga::LogWrite((second + "\n").c_str());  // runs past the limit
  }
  EXPECT_EQ(ReadFile(kReport), header + first + "\n");
  svga::LogWrite((third + "\n").c_str());  // room again
  EXPECT_EQ(ReadFile(kReport), header + first + "\n" + third + "\n");
}

// InitGraphics and SetS8Mode with the report on, once with room and once on a disk that
// fills up part of the way: the same results, the short report the long one's beginning
// (whole entries), and text mode back after CloseGraphics.
TEST_F(ReportLogOnAFullDisk, TheModeIsSetAndClosedWithTheLogFailing) {
  std::string full_report;
  for (const rlim_t limit : {RLIM_INFINITY, rlim_t{1500}}) {
    svga::ResetLibraryState();
    std::string error;
    std::unique_ptr<vpc::VirtualPc> pc = vpc::VirtualPc::Create(vpc::MachineConfig{}, error);
    ASSERT_NE(pc, nullptr) << error;
    svga::AttachMachine(pc.get());
    gs.lib_flags |= svga::kLibReportLog | svga::kLibSkipBenchmark;
    std::filesystem::remove(kReport);
    {
      FileSizeLimit full_disk(limit);
      ASSERT_EQ(svga::CreateReport(), 0);
      EXPECT_EQ(svga::InitGraphics(), svga::kInitDone) << limit;
      EXPECT_EQ(svga::SetS8Mode(257, 0), svga::kSetModeDone) << limit;
      svga::CloseGraphics();
    }
    EXPECT_EQ(pc->memory().readByte(vpc::bda::kVideoMode), 0x03) << limit;
    const std::string report = ReadFile(kReport);
    if (limit == RLIM_INFINITY) {
      full_report = report;
      EXPECT_GT(full_report.size(), 1500u) << "the report should outgrow the small disk";
    } else {
      EXPECT_LE(report.size(), 1500u);
      EXPECT_GT(report.size(), 0u);
      EXPECT_EQ(full_report.compare(0, report.size(), report), 0) << report;
    }
    svga::ResetLibraryState();
    svga::AttachMachine(nullptr);
  }
}

// svgatest with its snapshots on a 12 KB file system of their own (a user and mount
// namespace: no privileges needed where the host allows those).
TEST(SnapshotsOnAFullDisk, StopWithOneLineAndLeaveOnlyWholePictures) {
  svga_test::TempDirectory directory;
  const std::filesystem::path mount = directory.path() / "disk";
  std::filesystem::create_directory(mount);
  const std::string shots = (mount / "shots").string();
  const std::string command =
      "unshare --user --map-root-user --mount sh -c 'mount -t tmpfs -o size=12k none " +
      mount.string() + " || exit 77; " + SVGATEST_BINARY + " --display none --snapshots " + shots +
      " --keys \"257\\n0\\n0\\n0\\n\" > out.txt 2> err.txt; echo $? > status.txt; " + "cp -r " +
      shots + " copied'";
  const int shell = std::system(command.c_str());
  if (!std::filesystem::exists("status.txt")) {
    GTEST_SKIP() << "no user and mount namespace for a small file system here (" << shell << ")";
  }
  EXPECT_EQ(ReadFile("status.txt"), "1\n");
  const std::string err = ReadFile("err.txt");
  EXPECT_NE(err.find("svgatest: cannot write " + shots + "/"), std::string::npos) << err;
  EXPECT_NE(err.find(": No space left on device; no more snapshots are written\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  // Numbered from 0001 without a gap, each one decodes whole; nothing else is there.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("copied")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  ASSERT_FALSE(names.empty()) << "the first pictures should have fitted";
  for (size_t i = 0; i < names.size(); ++i) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%04zu.png", i + 1);
    EXPECT_EQ(names[i], expected);
    vpc::Frame frame;
    std::string error;
    EXPECT_TRUE(frontends::ReadPng("copied/" + names[i], frame, error)) << names[i] << error;
  }
}

}  // namespace
}  // namespace reliability_test
