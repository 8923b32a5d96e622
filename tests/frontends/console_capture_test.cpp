// Console text around a picture: passed on at once in text mode, held back while the
// alternate screen is up, and never lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "frontends/console_capture.h"

namespace frontends {
namespace {

// Points standard output at a file for the test, and back afterwards.
class StdoutToFile {
 public:
  StdoutToFile() {
    char name[] = "/tmp/console_capture_XXXXXX";
    const int fd = mkstemp(name);
    path_ = name;
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  ~StdoutToFile() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    unlink(path_.c_str());
  }
  std::string contents() const {
    std::ifstream file(path_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  std::string path_;
  int saved_ = -1;
};

TEST(ConsoleCapture, HoldsTextWhileAPictureIsShown) {
  StdoutToFile output;
  {
    std::string error;
    std::unique_ptr<ConsoleCapture> capture = ConsoleCapture::Start(error);
    ASSERT_TRUE(capture) << error;
    std::printf("before ");
    capture->hold("<enter>");
    EXPECT_EQ(output.contents(), "before <enter>");

    std::printf("during ");
    capture->writePicture("<picture>");
    capture->synchronise();
    EXPECT_EQ(output.contents(), "before <enter><picture>");

    capture->release("<leave>");
    EXPECT_EQ(output.contents(), "before <enter><picture><leave>during ");

    std::printf("after");
    capture->synchronise();
    EXPECT_EQ(output.contents(), "before <enter><picture><leave>during after");

    // Text still held when the capture ends is written, not dropped.
    capture->hold("");
    std::printf(" last");
  }
  EXPECT_EQ(output.contents(), "before <enter><picture><leave>during after last");
  // Standard output goes to the file again, not into a pipe nobody reads.
  std::printf("!");
  std::fflush(stdout);
  EXPECT_EQ(output.contents(), "before <enter><picture><leave>during after last!");
}

TEST(ConsoleCapture, PassesLargeOutputOnWithoutBlocking) {
  StdoutToFile output;
  const std::string line(1000, 'x');
  {
    std::string error;
    std::unique_ptr<ConsoleCapture> capture = ConsoleCapture::Start(error);
    ASSERT_TRUE(capture) << error;
    // More than a pipe holds, held back while the program prints it.
    capture->hold("");
    for (int count = 0; count < 300; ++count) std::printf("%s\n", line.c_str());
    capture->release("");
  }
  EXPECT_EQ(output.contents().size(), 300u * (line.size() + 1));
}

}  // namespace
}  // namespace frontends
