/*
 * Tests the name helpers and the named list template on lists of tiny heap blocks. NewBlock
 * allocates a block, AddNamed enters its pointer under a name, and the block comes back either as
 * the result of RemoveNamedAt or through the release callback of ClearNamed. The tests free what
 * comes back, so a block handed back twice would be freed twice and one never handed back would
 * leak. Each list is local to its test and is emptied before the test ends.
 */
#include "svga/core/named_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace svga {
namespace {

struct Block {
  int id;
};

using List = NamedList<Block, 8>;
// Starting at capacity 2 makes a handful of names enough to pass through several growth steps.
constexpr NamedListRules kRules = {2, ListGrowth::doubling};

// The block must come from malloc, since the tests give it back with std::free.
Block* NewBlock(int id) {
  auto* block = static_cast<Block*>(std::malloc(sizeof(Block)));
  block->id = id;
  return block;
}

std::vector<std::string> Names(const List& list) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.count; ++i) names.emplace_back(list.entries[i].name);
  return names;
}

// Frees whatever is left, so every test leaves no block behind.
void FreeAll(List& list) {
  // The first callback sees each entry as it goes and has nothing to do here; the second receives
  // the blocks to free.
  ClearNamed(
      list, ListCleanup::everything, [](const auto&) {}, [](Block* block) { std::free(block); });
}

// LONGNAME is exactly 8 characters long, so the 9 in LONGNAME9 matters only when 19 count. A
// shorter name differs at its terminator, and a null name is unequal rather than an error.
TEST(NamesEqual, IgnoresTheCaseOfAToZOnlyAndCountsTheSignificantCharacters) {
  struct Case {
    const char* first;
    const char* second;
    int significant;
    bool equal;
  } cases[] = {
      {"PC_STD", "pc_std", 8, true},
      {"PC_STD", "PC_STE", 8, false},
      {"PC_STD", "PC_ST", 8, false},
      {"LONGNAME", "LONGNAME9", 8, true},  // the 9th character does not count
      {"LONGNAME", "LONGNAME9", 19, false},
      {"\xC4", "\xE4", 8, false},  // no case folding above 7Fh
      {"[", "{", 8, false},        // '[' + 20h is '{', not a letter pair
      {"@", "`", 8, false},
      {"", "", 8, true},
      {"a", nullptr, 8, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamesEqual(c.first, c.second, c.significant), c.equal)
        << c.first << " / " << (c.second ? c.second : "null");
  }
}

TEST(StoreName, CutsAndPadsWithNul) {
  char name[9];
  StoreName(name, "VERYLONGNAME", 8);
  EXPECT_STREQ(name, "VERYLONG");
  // The buffer still holds VERYLONG, so without a new terminator the name would read ABRYLONG.
  StoreName(name, "AB", 8);
  EXPECT_STREQ(name, "AB");
  EXPECT_EQ(name[8], '\0');
}

// plus_half always gains at least one place: half of 1 rounds down to 0, yet 1 grows to 2.
// Doubling 0x40000000 would overflow int32_t, which is reported as 0.
TEST(GrownCapacity, FollowsEachListsGrowthRule) {
  struct Case {
    int32_t capacity;
    ListGrowth growth;
    int32_t grown;
  } cases[] = {
      {16, ListGrowth::doubling, 32},  {8, ListGrowth::plus_eight, 16},
      {16, ListGrowth::plus_half, 24}, {4, ListGrowth::plus_half, 6},
      {1, ListGrowth::plus_half, 2},   {0x40000000, ListGrowth::doubling, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GrownCapacity(c.capacity, c.growth), c.grown);
}

TEST(NamedList, GrowsWhenFullAndKeepsInsertionOrder) {
  List list;
  EXPECT_EQ(FindNamed(list, "A"), -1);  // no list yet
  // The third name finds 2 places taken and the fifth finds 4 taken, so the array grows twice.
  for (const char* name : {"A", "B", "C", "D", "E"}) {
    ASSERT_TRUE(AddNamed(list, kRules, name, NewBlock(name[0])));
  }
  EXPECT_EQ(list.capacity, 8);  // 2, 4, 8
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(FindNamed(list, "d"), 3);
  EXPECT_EQ(FindNamed(list, nullptr), -1);
  FreeAll(list);
  EXPECT_EQ(list.entries, nullptr);
  EXPECT_EQ(list.capacity, 0);
}

TEST(NamedList, RemovalMovesTheLastEntryIntoTheGap) {
  List list;
  for (const char* name : {"A", "B", "C", "D"}) AddNamed(list, kRules, name, NewBlock(0));
  // D moves from index 3 to 1 while C stays at 2, so an index found before a removal may name
  // another entry afterwards.
  std::free(RemoveNamedAt(list, 1));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "D", "C"}));
  std::free(RemoveNamedAt(list, 2));  // the last one itself
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "D"}));
  // An index past the end removes nothing and returns null, which std::free would also accept.
  EXPECT_EQ(RemoveNamedAt(list, 5), nullptr);
  FreeAll(list);
}

TEST(NamedList, ASharedBlockIsHandedBackOnlyWithItsLastName) {
  List list;
  Block* shared = NewBlock(7);
  AddNamed(list, kRules, "FIRST", shared);
  AddNamed(list, kRules, "OTHER", NewBlock(1));
  AddNamed(list, kRules, "SECOND", shared);
  // Null means that another name still refers to the block. A caller can therefore free whatever
  // it is handed without checking for sharing.
  EXPECT_EQ(RemoveNamedAt(list, FindNamed(list, "FIRST")), nullptr);
  EXPECT_EQ(list.entries[FindNamed(list, "SECOND")].block->id, 7);  // still alive
  EXPECT_EQ(RemoveNamedAt(list, FindNamed(list, "SECOND")), shared);
  std::free(shared);
  FreeAll(list);
}

TEST(NamedList, PartialCleanUpKeepsTheLibrarysOwnNames) {
  List list;
  // Adjacent removable entries: each removal brings an unexamined entry into the gap.
  for (const char* name : {"A", "B", "%MOUSEBG", "C", "D", "%KEEP", "E"}) {
    AddNamed(list, kRules, name, NewBlock(0));
  }
  std::vector<std::string> removed;
  ClearNamed(
      list, ListCleanup::keep_library_names,
      [&](const List::Entry& entry) { removed.emplace_back(entry.name); },
      [](Block* block) { std::free(block); });
  // This is the order left by a forward walk that looks at the same index again after each
  // removal: E fills A's place and goes too, then %KEEP lands at index 0 and stays.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"%KEEP", "%MOUSEBG"}));
  EXPECT_EQ(removed.size(), 5u);
  EXPECT_NE(list.entries, nullptr);  // the array stays for the library's entries
  FreeAll(list);
}

TEST(NamedList, ClearingEverythingReleasesASharedBlockOnce) {
  List list;
  Block* shared = NewBlock(0);
  AddNamed(list, kRules, "ONE", shared);
  AddNamed(list, kRules, "TWO", shared);
  AddNamed(list, kRules, "%LIB", shared);
  int released = 0;
  // All three names hold the same pointer, so a release per name would free it three times.
  ClearNamed(
      list, ListCleanup::everything, [](const List::Entry&) {},
      [&](Block* block) {
        ++released;
        std::free(block);
      });
  EXPECT_EQ(released, 1);
  EXPECT_EQ(list.count, 0);
}

}  // namespace
}  // namespace svga
