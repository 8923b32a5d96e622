/*
 * Checks how a report file is chosen and how entries reach it. CreateReport takes the first free
 * GRAP_INF number, writes the header and leaves the name in gs.report_name; LogWrite then appends
 * to that file while kLibReportLog is set. Both work through the global gs, so the fixture clears
 * the name and restores the flags around each test. Failures are provoked with real files, a link
 * and a directory.
 */
#include "svga/files/report_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "display/temp_directory.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"

namespace svga {
namespace {

using svga_test::ReadFile;
using svga_test::TempDirectory;
using svga_test::WriteFile;

// The name appears inside the header, so comparing whole files also shows that each report carries
// its own number.
std::string Header(const std::string& name) {
  return "\n\nReport file " + name +
         " successfully created \n============================================\n\n";
}

class ReportLogTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_flags_ = gs.lib_flags;
    gs.report_name[0] = '\0';
  }
  void TearDown() override {
    gs.lib_flags = saved_flags_;
    gs.report_name[0] = '\0';
  }

  TempDirectory directory_;
  uint32_t saved_flags_ = 0;
};

TEST_F(ReportLogTest, CreatesTheFirstReportWithItsHeader) {
  EXPECT_EQ(CreateReport(), 0);
  EXPECT_STREQ(gs.report_name, "GRAP_INF.0");
  EXPECT_EQ(ReadFile("GRAP_INF.0"), Header("GRAP_INF.0"));
}

// The search stops at the first gap, 2, and does not continue after the highest number in use; the
// existing files keep their contents.
TEST_F(ReportLogTest, TakesTheFirstFreeNumber) {
  WriteFile("GRAP_INF.0", "old");
  WriteFile("GRAP_INF.1", "old");
  WriteFile("GRAP_INF.3", "old");
  EXPECT_EQ(CreateReport(), 0);
  EXPECT_STREQ(gs.report_name, "GRAP_INF.2");
  EXPECT_EQ(ReadFile("GRAP_INF.2"), Header("GRAP_INF.2"));
  EXPECT_EQ(ReadFile("GRAP_INF.3"), "old");
}

TEST_F(ReportLogTest, FailsWhenAllThousandNamesAreTakenAndThenLogsNowhere) {
  for (int i = 0; i < 1000; ++i) WriteFile("GRAP_INF." + std::to_string(i), "");
  EXPECT_EQ(CreateReport(), 1);
  EXPECT_STREQ(gs.report_name, "");

  // With the log switched on, only the empty report name can keep the entry from being written.
  gs.lib_flags |= kLibReportLog;
  LogWrite("entry\n");
  EXPECT_FALSE(std::filesystem::exists("GRAP_INF.1000"));
  EXPECT_EQ(ReadFile("GRAP_INF.999"), "");
}

TEST_F(ReportLogTest, FailsWhenTheFileCannotBeCreated) {
  // A dangling link: the name cannot be opened for reading, so it is free, but appending
  // would have to create a file in a directory that does not exist.
  std::filesystem::create_symlink("missing/GRAP_INF.0", "GRAP_INF.0");
  EXPECT_EQ(CreateReport(), 1);
  EXPECT_STREQ(gs.report_name, "");
}

TEST_F(ReportLogTest, WritesNothingWhileTheLogIsOff) {
  ASSERT_EQ(CreateReport(), 0);
  gs.lib_flags &= ~kLibReportLog;
  LogWrite("\nDos mem allocated OK\n");
  EXPECT_EQ(ReadFile("GRAP_INF.0"), Header("GRAP_INF.0"));
}

TEST_F(ReportLogTest, AppendsEntriesAsTheyAreWhileTheLogIsOn) {
  ASSERT_EQ(CreateReport(), 0);
  gs.lib_flags |= kLibReportLog;
  LogWrite("\nDos mem allocated OK\n");
  // The percent sign shows that an entry is written as plain text; used as a printf format, "% d"
  // would be read as a conversion.
  LogWrite("50% done, no newline added");
  // A null entry adds nothing to the file.
  LogWrite(nullptr);
  EXPECT_EQ(ReadFile("GRAP_INF.0"),
            Header("GRAP_INF.0") + "\nDos mem allocated OK\n" + "50% done, no newline added");
}

TEST_F(ReportLogTest, AnEntryForAFileThatCannotBeOpenedIsDropped) {
  gs.lib_flags |= kLibReportLog;
  std::filesystem::create_directory("GRAP_INF.0");
  // The name is set directly, without CreateReport, so that LogWrite itself meets the directory
  // when it opens the file.
  std::snprintf(gs.report_name, sizeof gs.report_name, "GRAP_INF.0");
  LogWrite("entry\n");  // a directory cannot be appended to; nothing happens
  EXPECT_TRUE(std::filesystem::is_directory("GRAP_INF.0"));
}

}  // namespace
}  // namespace svga
