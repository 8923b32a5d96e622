// DOS find-first/find-next over a temporary directory: sizes, names, attributes,
// timestamps in the DTA, wildcards, directories, and the error codes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/dos/dos_file_search.h"
#include "machine/dos/dos_services.h"
#include "virtual_pc_test_support.h"

namespace vpc {
namespace {

namespace fs = std::filesystem;
using testing::AllocateDosBlock;
using testing::MakePc;
using testing::RealModeInt;
using testing::WriteString;

// Runs DOS find-first and find-next against real files in a temporary directory and reads the
// results from the DTA in guest memory. SetUp creates the files, makes their directory the current
// one and allocates the DOS block that holds both the search name and the DTA. findFirst sets the
// DTA before it searches, findNext continues that search, and the found... helpers decode the last
// match. They mean something only after a call that did not fail, since they read whatever the DTA
// holds.
class DosFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process ID and the test name keep test processes that run side by side out of each
    // other's files.
    directory = fs::temp_directory_path() /
                ("dos_find_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Creates the parent directory as well; Fonts has to exist before small.sft can be written
    // into it.
    fs::create_directories(directory / "Fonts");
    writeFile("PALETTE.PAL", 10);
    writeFile("image.xyb", 300);
    writeFile("LongFileName.txt", 5);  // no 8.3 name: DOS cannot see it
    writeFile("Fonts/small.sft", 1234);
    pc->dos().fileSearch().setCurrentDirectory(directory);
    block = AllocateDosBlock(*pc, 16);
  }
  void TearDown() override { fs::remove_all(directory); }

  void writeFile(const std::string& name, size_t bytes) {
    // The stream is a temporary, closed at the end of the statement, so the whole size is on disk
    // before a search looks at it.
    std::ofstream(directory / name, std::ios::binary) << std::string(bytes, 'x');
  }

  // Find-first with the name at block:0000h and the DTA at block:0080h.
  svga::RealModeCallStruct findFirst(const std::string& name, uint16_t attributes = 0) {
    svga::RealModeCallStruct dta{};
    dta.eax = 0x1A00;
    dta.ds = block.segment;
    dta.edx = 0x80;
    RealModeInt(*pc, 0x21, dta);
    // DS:DX is segment:0 here; the same place is written through its linear address, segment * 16.
    WriteString(*pc, block.segment * 16u, name);
    svga::RealModeCallStruct call{};
    call.eax = 0x4E00;
    call.ecx = attributes;
    call.ds = block.segment;
    call.edx = 0;
    return RealModeInt(*pc, 0x21, call);
  }
  // Passes no name and no pointer: the call depends on the DTA and the search that findFirst left
  // behind.
  svga::RealModeCallStruct findNext() {
    svga::RealModeCallStruct call{};
    call.eax = 0x4F00;
    return RealModeInt(*pc, 0x21, call);
  }
  uint32_t dta() const { return block.segment * 16u + 0x80; }
  // The name starts at 1Eh of the DTA and ends with a zero byte.
  std::string foundName() {
    std::string name;
    for (uint32_t at = dta() + 0x1E; pc->memory().readByte(at) != 0; ++at)
      name += char(pc->memory().readByte(at));
    return name;
  }
  uint32_t foundSize() { return pc->memory().readDword(dta() + 0x1A); }
  uint8_t foundAttributes() { return pc->memory().readByte(dta() + 0x15); }
  static bool failed(const svga::RealModeCallStruct& call) {
    return (call.flags & svga::kCarryFlag) != 0;
  }
  // AX holds an error code only when failed() is true.
  static uint16_t error(const svga::RealModeCallStruct& call) {
    return static_cast<uint16_t>(call.eax);
  }

  // Built by its initializer before SetUp runs, which already needs the machine.
  std::unique_ptr<VirtualPc> pc = MakePc();
  fs::path directory;
  testing::DosBlock block;
};

// name is what the program passes; dos_name is what must come back in the DTA: upper case and
// without drive or directory.
struct SizeCase {
  const char* name;
  uint32_t size;
  const char* dos_name;
};

class DosFindSizeTest : public DosFindTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(DosFindSizeTest, FindsTheFileAndItsSize) {
  const svga::RealModeCallStruct call = findFirst(GetParam().name);
  ASSERT_FALSE(failed(call)) << GetParam().name << " error " << error(call);
  EXPECT_EQ(foundSize(), GetParam().size);
  EXPECT_EQ(foundName(), GetParam().dos_name);
  EXPECT_EQ(foundAttributes(), 0x20);
}

INSTANTIATE_TEST_SUITE_P(Names, DosFindSizeTest,
                         ::testing::Values(SizeCase{"PALETTE.PAL", 10, "PALETTE.PAL"},
                                           SizeCase{"palette.pal", 10, "PALETTE.PAL"},
                                           SizeCase{"Image.Xyb", 300, "IMAGE.XYB"},
                                           SizeCase{"FONTS\\SMALL.SFT", 1234, "SMALL.SFT"},
                                           SizeCase{"fonts/small.sft", 1234, "SMALL.SFT"},
                                           SizeCase{".\\fonts\\..\\PALETTE.PAL", 10, "PALETTE.PAL"},
                                           SizeCase{"C:PALETTE.PAL", 10, "PALETTE.PAL"},
                                           SizeCase{"*.XYB", 300, "IMAGE.XYB"},
                                           SizeCase{"PAL?????.*", 10, "PALETTE.PAL"}));

// The error depends on which part of the path is at fault: a last part without a match gives file
// not found, while a directory part that is missing or is really a file gives path not found. A
// path that ends in a backslash counts as the second kind.
struct ErrorCase {
  const char* name;
  uint16_t error;
};

class DosFindErrorTest : public DosFindTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DosFindErrorTest, ReportsTheDosError) {
  const svga::RealModeCallStruct call = findFirst(GetParam().name);
  EXPECT_TRUE(failed(call)) << GetParam().name;
  EXPECT_EQ(error(call), GetParam().error) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, DosFindErrorTest,
                         ::testing::Values(ErrorCase{"MISSING.PAL", dos_error::kFileNotFound},
                                           ErrorCase{"LONGFILENAME.TXT", dos_error::kFileNotFound},
                                           ErrorCase{"*.TXT", dos_error::kFileNotFound},
                                           ErrorCase{"FONTS",
                                                     dos_error::kFileNotFound},  // a directory
                                           ErrorCase{"NODIR\\A.PAL", dos_error::kPathNotFound},
                                           ErrorCase{"PALETTE.PAL\\X", dos_error::kPathNotFound},
                                           ErrorCase{"FONTS\\", dos_error::kPathNotFound}));

TEST_F(DosFindTest, FindNextWalksTheMatchesInNameOrder) {
  std::vector<std::string> names;
  svga::RealModeCallStruct call = findFirst("*.*");
  while (!failed(call)) {
    names.push_back(foundName());
    call = findNext();
  }
  EXPECT_EQ(error(call), dos_error::kNoMoreFiles);
  // The order is that of the DOS names. Sorted by the host's spelling, PALETTE.PAL would come
  // before image.xyb, since capitals have lower codes. The long name and the Fonts directory are
  // left out.
  EXPECT_EQ(names, (std::vector<std::string>{"IMAGE.XYB", "PALETTE.PAL"}));
}

TEST_F(DosFindTest, DirectoriesOnlyWhenAskedFor) {
  // Attribute 10h asks for directories too; with attribute 0 the name FONTS is not found, as the
  // error cases show.
  ASSERT_FALSE(failed(findFirst("F*", 0x10)));
  EXPECT_EQ(foundName(), "FONTS");
  EXPECT_EQ(foundAttributes(), 0x10);
}

TEST_F(DosFindTest, TimestampInDosFormat) {
  std::tm local{};
  local.tm_year = 1995 - 1900;
  local.tm_mon = 5;  // June
  local.tm_mday = 17;
  local.tm_hour = 13;
  local.tm_min = 45;
  local.tm_sec = 30;
  // -1 lets mktime work out daylight saving itself. A fixed 0 could shift the hour in zones that
  // have summer time in June.
  local.tm_isdst = -1;
  const time_t when = std::mktime(&local);
  utimbuf times{when, when};
  ASSERT_EQ(utime((directory / "image.xyb").c_str(), &times), 0);
  ASSERT_FALSE(failed(findFirst("IMAGE.XYB")));
  // Hours, minutes and seconds share a word, with seconds in units of two: 30 s is stored as 15,
  // and the word is 6DAFh.
  EXPECT_EQ(pc->memory().readWord(dta() + 0x16), (13 << 11) | (45 << 5) | 15);
  // Years count from 1980, so 1995 is 15, and months from 1, so June is 6 here but 5 in tm_mon.
  // The word is 1ED1h.
  EXPECT_EQ(pc->memory().readWord(dta() + 0x18), (15 << 9) | (6 << 5) | 17);
}

TEST_F(DosFindTest, DtaIsWhereFunction1APutIt) {
  // Called for its side effect of setting the DTA to segment:0080h, which function 2Fh must then
  // report in ES:BX.
  findFirst("PALETTE.PAL");
  svga::RealModeCallStruct get{};
  get.eax = 0x2F00;
  get = RealModeInt(*pc, 0x21, get);
  EXPECT_EQ(get.es, block.segment);
  EXPECT_EQ(get.ebx & 0xFFFF, 0x80u);
}

TEST_F(DosFindTest, ProtectedModeCallsTranslateThePointers) {
  WriteString(*pc, block.segment * 16u + 0x100, "image.xyb");
  svga::CpuRegisters dta = testing::ProgramRegisters(*pc, 0x1A00);
  dta.edx = block.segment * 16u + 0x80;  // flat: the linear address
  pc->softwareInterrupt(0x21, dta);
  svga::CpuRegisters find = testing::ProgramRegisters(*pc, 0x4E00);
  // Flat as well: EDX carries a linear address above 64 KB or not alike, so the service must take
  // all 32 bits and not a DS:DX pair.
  find.edx = block.segment * 16u + 0x100;
  pc->softwareInterrupt(0x21, find);
  ASSERT_FALSE(testing::Carry(find)) << find.eax;
  EXPECT_EQ(find.edx, block.segment * 16u + 0x100);  // the caller's pointer is kept
  // foundSize reads at the linear address of the DTA, so 300 shows that the flat pointer reached
  // the same bytes.
  EXPECT_EQ(foundSize(), 300u);
  svga::CpuRegisters get = testing::ProgramRegisters(*pc, 0x2F00);
  pc->softwareInterrupt(0x21, get);
  // The caller gets back a selector and a flat offset that it can use, not a real-mode segment.
  EXPECT_EQ(get.es, pc->programDataSelector());
  EXPECT_EQ(get.ebx, block.segment * 16u + 0x80);
}

}  // namespace
}  // namespace vpc
