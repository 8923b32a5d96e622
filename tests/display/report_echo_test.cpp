// The report log's echo: each entry on the console, then a wait for a key.
#include <gtest/gtest.h>

#include <string>

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/files/report_log.h"
#include "svga/platform/keyboard.h"
#include "virtual_pc_fixture.h"

namespace svga {
namespace {

class ReportEchoTest : public svga_test::VirtualPcTest {
 protected:
  void TearDown() override {
    gs.lib_flags &= ~(kLibReportLog | kLibReportEcho);
    gs.report_name[0] = '\0';
    VirtualPcTest::TearDown();
  }
};

TEST_F(ReportEchoTest, EchoesEachEntryWithANewlineAndWaitsForAKey) {
  ASSERT_EQ(CreateReport(), 0);
  gs.lib_flags |= kLibReportLog | kLibReportEcho;
  pc_->pushKey({'x', 0x2D});
  pc_->pushKey({'y', 0x15});
  testing::internal::CaptureStdout();
  LogWrite("\nVESA BIOS found\n");
  std::string echoed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(echoed, "\nVESA BIOS found\n\n");
  EXPECT_EQ(WaitKey(), 'y');  // exactly one key was taken
  EXPECT_NE(svga_test::ReadFile("GRAP_INF.0").find("\nVESA BIOS found\n"), std::string::npos);
}

TEST_F(ReportEchoTest, NoEchoWithoutTheLogOrWithoutEcho) {
  ASSERT_EQ(CreateReport(), 0);
  pc_->pushKey({'x', 0x2D});
  for (uint32_t flags : {kLibReportEcho, kLibReportLog}) {
    gs.lib_flags = (gs.lib_flags & ~(kLibReportLog | kLibReportEcho)) | flags;
    testing::internal::CaptureStdout();
    LogWrite("entry\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  }
  EXPECT_TRUE(KeyPressed());  // the key is still waiting
}

}  // namespace
}  // namespace svga
