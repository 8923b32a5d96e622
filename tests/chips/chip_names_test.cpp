// The family-name and full-name tables and ChipFullName.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"

namespace {

TEST(ChipNames, FamilyTableHasEveryCodeAndFitsTheIdentityCopy) {
  for (int family = 0; family < svga::kFamilyNameCount; ++family) {
    // Stops the test at a null name, which strlen below must not be given.
    ASSERT_NE(svga::ChipFamilyNameOf(family), nullptr) << family;
    // Strictly less, since strlen leaves out the terminating null that the copy must also hold.
    EXPECT_LT(std::strlen(svga::ChipFamilyNameOf(family)), size_t(svga::kFamilyNameSize)) << family;
  }
  // The codes just outside the table on either side, -1 and the count itself, give null.
  EXPECT_EQ(svga::ChipFamilyNameOf(-1), nullptr);
  EXPECT_EQ(svga::ChipFamilyNameOf(svga::kFamilyNameCount), nullptr);
  struct Case {
    int family;
    const char* name;
  };
  for (const Case& c :
       {Case{0, "EGA"}, Case{2, "CT451"}, Case{5, "WD"}, Case{17, "Cirrus"}, Case{29, "CL54xx"},
        Case{30, "CL64xx"}, Case{34, "Compaq"}, Case{36, "ET4/W32"}, Case{42, "?"}}) {
    EXPECT_STREQ(svga::ChipFamilyNameOf(c.family), c.name);
  }
}

TEST(ChipNames, FullNameTableIsOrderedAndEnds) {
  // Starting at 0 makes the first code positive, and the strict comparison below rules out
  // duplicates as well as disorder.
  int previous = 0;
  for (int i = 0; i < svga::kFullNameCount; ++i) {
    const svga::ChipNameRecord& record = svga::ChipFullNames[i];
    ASSERT_NE(record.name, nullptr) << i;
    EXPECT_GT(record.code, previous) << record.name;
    previous = record.code;
  }
  // The table holds one record beyond kFullNameCount, an end mark with code -1 and no name.
  EXPECT_EQ(svga::ChipFullNames[svga::kFullNameCount].code, -1);
  EXPECT_EQ(svga::ChipFullNames[svga::kFullNameCount].name, nullptr);
}

TEST(ChipNames, FullNameLookup) {
  struct Case {
    int code;
    const char* name;  // null: no record
  };
  // Codes 119 and 364 are gaps inside the table's range, and 431 lies just past 430. Code -1
  // matches the end mark, whose null name must not pass for a real one. The double spaces in the
  // Trident names count, as the strings are compared exactly.
  for (const Case& c :
       {Case{100, "Cirrus Logic Unknown 54xx"}, Case{109, "Cirrus Logic GD-5424"},
        Case{119, nullptr}, Case{126, "Cirrus Logic GD-6410"}, Case{140, "Western Digital 90C27"},
        Case{172, "Chips & Tech 65545"}, Case{240, "Trident  Unknown"},
        Case{253, "Trident  9400 CX"}, Case{285, "Compaq QV 1280"}, Case{364, nullptr},
        Case{365, "Weitek P9000"}, Case{430, "Everex ???"}, Case{91, nullptr}, Case{0, nullptr},
        Case{-1, nullptr}, Case{431, nullptr}}) {
    SCOPED_TRACE(c.code);
    if (c.name == nullptr) {
      EXPECT_EQ(svga::ChipFullName(c.code), nullptr);
    } else {
      ASSERT_NE(svga::ChipFullName(c.code), nullptr);
      EXPECT_STREQ(svga::ChipFullName(c.code), c.name);
    }
  }
}

}  // namespace
