// Saves that lose nothing: a save that fails at any step leaves the old file byte for byte
// and no stray file beside it; a save that succeeds writes exactly the bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "display/temp_directory.h"
#include "machine/virtual_pc.h"
#include "reliability/file_size_limit.h"
#include "svga/colour/palette_edit.h"
#include "svga/colour/palette_file.h"
#include "svga/colour/palette_list.h"
#include "svga/files/safe_save.h"
#include "svga/modes/library_state.h"
#include "svga/platform/machine.h"

namespace reliability_test {
namespace {

using svga_test::ReadFile;
using svga_test::WriteFile;

// What the directory holds, names only: a failed save leaves no new file behind.
std::string Listing() {
  std::string names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names += entry.path().filename().string() + " ";
  }
  return names;
}

class SafeSaveTest : public testing::Test {
 protected:
  svga_test::TempDirectory directory_;
  const std::string old_bytes_ = std::string(3000, 'o') + "end of the old file";
  const std::string new_bytes_ = std::string(1024, 'n');
};

TEST_F(SafeSaveTest, ReplacesTheFileWithExactlyTheNewBytes) {
  WriteFile("target.bin", old_bytes_);
  ASSERT_TRUE(svga::SaveFileWhole("target.bin", new_bytes_.data(), new_bytes_.size()));
  EXPECT_EQ(ReadFile("target.bin"), new_bytes_);
  ASSERT_TRUE(svga::SaveFileWhole("fresh.bin", new_bytes_.data(), new_bytes_.size()));
  EXPECT_EQ(ReadFile("fresh.bin"), new_bytes_);
  EXPECT_EQ(Listing().size(), std::string("target.bin fresh.bin ").size());
}

TEST_F(SafeSaveTest, AWriteThatStopsAfterAFewBytesKeepsTheOldFile) {
  // 10 bytes, then 0: the file-size limit is a disk that fills up during the save.
  for (const rlim_t limit : {rlim_t{0}, rlim_t{10}, rlim_t{1023}}) {
    WriteFile("target.bin", old_bytes_);
    {
      FileSizeLimit full_disk(limit);
      EXPECT_FALSE(svga::SaveFileWhole("target.bin", new_bytes_.data(), new_bytes_.size()))
          << limit;
    }
    EXPECT_EQ(ReadFile("target.bin"), old_bytes_) << limit;
    EXPECT_EQ(Listing(), "target.bin ") << limit;
  }
}

TEST_F(SafeSaveTest, AFileThatCannotBeCreatedIsAFailure) {
  std::filesystem::create_directory("locked");
  WriteFile("locked/target.bin", old_bytes_);
  std::filesystem::permissions(
      "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool root = geteuid() == 0;  // root writes anywhere: only the missing directory fails
  if (!root) {
    EXPECT_FALSE(svga::SaveFileWhole("locked/target.bin", new_bytes_.data(), new_bytes_.size()));
    EXPECT_EQ(ReadFile("locked/target.bin"), old_bytes_);
  }
  std::filesystem::permissions("locked", std::filesystem::perms::owner_all);
  EXPECT_FALSE(svga::SaveFileWhole("no/such/dir/target.bin", new_bytes_.data(), new_bytes_.size()));
  EXPECT_FALSE(svga::SaveFileWhole("", new_bytes_.data(), new_bytes_.size()));
  EXPECT_FALSE(svga::SaveFileWhole(nullptr, new_bytes_.data(), new_bytes_.size()));
}

// SavePalette goes through the helper: a palette saved over a file on a disk that fills up
// after a few bytes fails with 4 and the old palette file is still there, whole.
class PaletteSaveFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    svga::ResetLibraryState();
    std::string error;
    pc_ = vpc::VirtualPc::Create(vpc::MachineConfig{}, error);
    ASSERT_NE(pc_, nullptr) << error;
    svga::AttachMachine(pc_.get());
    ASSERT_EQ(svga::CreatePalette("SKY"), 0);
    svga::Palette* palette = svga::GetPalette("SKY");
    for (int i = 0; i < 256; ++i) palette->entry[i] = {uint8_t(i), uint8_t(i / 2), 7, 0};
  }
  void TearDown() override {
    svga::ResetLibraryState();
    svga::AttachMachine(nullptr);
  }

  svga_test::TempDirectory directory_;
  std::unique_ptr<vpc::VirtualPc> pc_;
};

TEST_F(PaletteSaveFaultTest, AFailedSaveKeepsTheOldPaletteFile) {
  const std::string old_palette(1024, '\x11');
  WriteFile("SKY.pal", old_palette);
  {
    FileSizeLimit full_disk(16);
    EXPECT_EQ(svga::SavePalette("SKY", nullptr), 4);
  }
  EXPECT_EQ(ReadFile("SKY.pal"), old_palette);
  EXPECT_EQ(Listing(), "SKY.pal ");
  ASSERT_EQ(svga::SavePalette("SKY", nullptr), 0);
  const std::string saved = ReadFile("SKY.pal");
  ASSERT_EQ(saved.size(), 1024u);
  EXPECT_EQ(saved.substr(4 * 200, 4), std::string("\xC8\x64\x07\x00", 4));
}

}  // namespace
}  // namespace reliability_test
