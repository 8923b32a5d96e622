// Saves that lose nothing: a save that fails at any step leaves the old file byte for byte
// and no stray file beside it; a save that succeeds writes exactly the bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "display/temp_directory.h"
#include "machine/bios/bios_data_area.h"
#include "machine/memory/address_space.h"
#include "machine/virtual_pc.h"
#include "reliability/file_size_limit.h"
#include "svga/colour/conversion_list.h"
#include "svga/colour/palette_edit.h"
#include "svga/colour/palette_file.h"
#include "svga/colour/palette_list.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/files/safe_save.h"
#include "svga/image/image_file.h"
#include "svga/image/image_list.h"
#include "svga/image/image_records.h"
#include "svga/modes/close_graphics.h"
#include "svga/modes/init_graphics.h"
#include "svga/modes/library_state.h"
#include "svga/modes/set_s8_mode.h"
#include "svga/platform/machine.h"

namespace reliability_test {
namespace {

using svga_test::ReadFile;
using svga_test::WriteFile;
constexpr svga::SaveResult Saved = svga::SaveResult::saved;
constexpr svga::SaveResult NotCreated = svga::SaveResult::not_created;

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
  ASSERT_EQ(svga::SaveFileWhole("target.bin", new_bytes_.data(), new_bytes_.size()), Saved);
  EXPECT_EQ(ReadFile("target.bin"), new_bytes_);
  ASSERT_EQ(svga::SaveFileWhole("fresh.bin", new_bytes_.data(), new_bytes_.size()), Saved);
  EXPECT_EQ(ReadFile("fresh.bin"), new_bytes_);
  EXPECT_EQ(Listing().size(), std::string("target.bin fresh.bin ").size());
}

TEST_F(SafeSaveTest, AWriteThatStopsAfterAFewBytesKeepsTheOldFile) {
  // 10 bytes, then 0: the file-size limit is a disk that fills up during the save.
  for (const rlim_t limit : {rlim_t{0}, rlim_t{10}, rlim_t{1023}}) {
    WriteFile("target.bin", old_bytes_);
    {
      FileSizeLimit full_disk(limit);
      EXPECT_EQ(svga::SaveFileWhole("target.bin", new_bytes_.data(), new_bytes_.size()),
                svga::SaveResult::not_written)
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
    EXPECT_EQ(svga::SaveFileWhole("locked/target.bin", new_bytes_.data(), new_bytes_.size()),
              NotCreated);
    EXPECT_EQ(ReadFile("locked/target.bin"), old_bytes_);
  }
  std::filesystem::permissions("locked", std::filesystem::perms::owner_all);
  EXPECT_EQ(svga::SaveFileWhole("no/such/dir/target.bin", new_bytes_.data(), new_bytes_.size()),
            NotCreated);
  EXPECT_EQ(svga::SaveFileWhole("", new_bytes_.data(), new_bytes_.size()), NotCreated);
  EXPECT_EQ(svga::SaveFileWhole(nullptr, new_bytes_.data(), new_bytes_.size()), NotCreated);
}

// The library's savers go through the helper: a save over a file on a disk that fills up
// after a few bytes fails with the saver's own code and the old file is still there,
// whole; once there is room the save writes the file.
struct Saver {
  const char* name;
  const char* file;
  std::function<void()> make;  // lists what is saved under "SKY"
  std::function<int32_t()> save;
  int32_t failed;  // the saver's result for a file it cannot write whole
  size_t size_bytes;
};

class LibrarySaveFaultTest : public testing::TestWithParam<Saver> {
 protected:
  void SetUp() override {
    svga::ResetLibraryState();
    std::string error;
    pc_ = vpc::VirtualPc::Create(vpc::MachineConfig{}, error);
    ASSERT_NE(pc_, nullptr) << error;
    svga::AttachMachine(pc_.get());
  }
  void TearDown() override {
    svga::ResetLibraryState();
    svga::AttachMachine(nullptr);
  }

  svga_test::TempDirectory directory_;
  std::unique_ptr<vpc::VirtualPc> pc_;
};

TEST_P(LibrarySaveFaultTest, AFailedSaveKeepsTheOldFile) {
  const Saver& saver = GetParam();
  // Saved from a graphics mode, which closes as usual afterwards.
  svga::gs.lib_flags |= svga::kLibSkipBenchmark;
  ASSERT_EQ(svga::InitGraphics(), svga::kInitDone);
  ASSERT_EQ(svga::SetS8Mode(257, 0), svga::kSetModeDone);
  saver.make();
  const std::string old_file(saver.size_bytes + 100, '\x11');
  WriteFile(saver.file, old_file);
  {
    FileSizeLimit full_disk(16);
    EXPECT_EQ(saver.save(), saver.failed);
  }
  EXPECT_EQ(ReadFile(saver.file), old_file);
  EXPECT_EQ(Listing(), std::string(saver.file) + " ");
  ASSERT_EQ(saver.save(), 0);
  EXPECT_EQ(ReadFile(saver.file).size(), saver.size_bytes);
  svga::CloseGraphics();
  EXPECT_EQ(pc_->memory().readByte(vpc::bda::kVideoMode), 0x03) << "text mode after the fault";
}

void MakePalette() {
  ASSERT_EQ(svga::CreatePalette("SKY"), 0);
  svga::Palette* palette = svga::GetPalette("SKY");
  for (int i = 0; i < 256; ++i) palette->entry[i] = {uint8_t(i), uint8_t(i / 2), 7, 0};
}

const Saver kSavers[] = {
    {"Palette", "SKY.pal", MakePalette, [] { return svga::SavePalette("SKY", nullptr); }, 4,
     sizeof(svga::Palette)},
    {"ConversionTable", "SKY.ccv",
     [] {
       auto* table =
           static_cast<svga::ConversionTable*>(std::calloc(1, sizeof(svga::ConversionTable)));
       ASSERT_EQ(svga::RegisterConversionTable("SKY", table), 0);
     },
     [] { return svga::SaveConversionTable("SKY", nullptr); }, 4, sizeof(svga::ConversionTable)},
    // An 8-bit image without a palette name: the image file alone.
    {"Image", "SKY.xyb", [] { ASSERT_EQ(svga::CreateImage(40, 30, 8, "SKY", nullptr), 0); },
     [] { return svga::SaveImage("SKY", nullptr); }, svga::kImageNoFile,
     size_t(svga::ImageSize(40, 30, 8))},
};

INSTANTIATE_TEST_SUITE_P(Savers, LibrarySaveFaultTest, testing::ValuesIn(kSavers),
                         [](const testing::TestParamInfo<Saver>& saver) {
                           return saver.param.name;
                         });

}  // namespace
}  // namespace reliability_test
