// SortEdgeTable on edge tables built by hand (unsorted crossings, duplicates, chains with
// emptied blocks, output longer than the blocks), its result codes, and PrepareEdgeTable's
// sizing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "svga/core/graphics_state.h"
#include "svga/draw/fills.h"
#include "svga/modes/library_state.h"

namespace draw_test {
namespace {

using svga::EdgeRow;
using svga::gs;
using svga::Region;

struct Crossing {
  int16_t x;
  bool opens;
};
using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// One scanline (row 1 of a three-row table; rows 0 and 2 are guards) with its values spread
// over blocks of the given counts.
struct SortCase {
  std::string name;
  std::vector<Crossing> crossings;
  std::vector<int32_t> block_counts;  // how many crossings each block of the chain holds
  Pairs expected;
};

class SortScanline : public ::testing::TestWithParam<SortCase> {};

Pairs ReadPairs(const EdgeRow& row) {
  Pairs pairs;
  const EdgeRow* block = &row;
  std::vector<int32_t> values;
  while (block != nullptr) {
    for (int32_t i = 0; i < block->count; ++i) values.push_back(block->values[i]);
    if (block->count < 12) break;
    block = block->next;
  }
  for (size_t i = 0; i + 1 < values.size(); i += 2) pairs.push_back({values[i], values[i + 1]});
  return pairs;
}

TEST_P(SortScanline, GivesThePairs) {
  const SortCase& c = GetParam();
  std::vector<EdgeRow> table(3);
  std::vector<EdgeRow> chain(c.block_counts.size() > 1 ? c.block_counts.size() - 1 : 0);
  EdgeRow guard;
  guard.count = 5;
  guard.values[0] = 77;
  table[0] = table[2] = guard;
  size_t next_crossing = 0;
  for (size_t b = 0; b < c.block_counts.size(); ++b) {
    EdgeRow& block = b == 0 ? table[1] : chain[b - 1];
    block.count = static_cast<int16_t>(c.block_counts[b]);
    for (int32_t i = 0; i < c.block_counts[b]; ++i, ++next_crossing) {
      block.values[i] = c.crossings[next_crossing].x;
      if (c.crossings[next_crossing].opens) block.start_mask |= static_cast<uint16_t>(1u << i);
    }
    if (b + 1 < c.block_counts.size()) block.next = &chain[b];
  }
  ASSERT_EQ(next_crossing, c.crossings.size());
  Region region{table.data(), 1, 1, 0, 0};
  EXPECT_EQ(svga::SortEdgeTable(&region), svga::kSortDone);
  EXPECT_EQ(region.flags & svga::kRegionSorted, svga::kRegionSorted);
  EXPECT_EQ(ReadPairs(table[1]), c.expected);
  for (int32_t row : {0, 2}) {
    EXPECT_EQ(table[row].count, 5);
    EXPECT_EQ(table[row].values[0], 77);
  }
}

std::vector<Crossing> Ladder(int32_t steps) {
  // 0 opens, 1 closes, 1 opens, 2 closes, ...: every span opens where the last one closed.
  std::vector<Crossing> crossings{{0, true}};
  for (int16_t x = 1; x <= steps; ++x) {
    crossings.push_back({x, false});
    if (x < steps) crossings.push_back({x, true});
  }
  return crossings;
}

INSTANTIATE_TEST_SUITE_P(
    HandBuilt, SortScanline,
    ::testing::Values(
        SortCase{"Unsorted",
                 {{30, true}, {10, true}, {50, false}, {20, false}},
                 {4},
                 {{10, 20}, {30, 50}}},
        SortCase{"TwoStartsAtOneX", {{5, true}, {5, true}}, {2}, {{5, 5}}},
        SortCase{"OpensWhereTheLastClosed",
                 {{10, true}, {20, false}, {20, true}, {30, false}},
                 {4},
                 {{10, 20}, {20, 20}, {20, 30}}},
        SortCase{"LoneCloseDropped", {{10, false}}, {1}, {}},
        SortCase{"NestedStartDroppedWithTheValueAfterIt",
                 {{10, true}, {15, true}, {20, false}, {30, false}},
                 {4},
                 {{10, 30}}},
        SortCase{"OverTwoBlocks",
                 {{90, true},
                  {80, false},
                  {70, true},
                  {60, false},
                  {50, true},
                  {40, false},
                  {30, true},
                  {20, false},
                  {10, true},
                  {0, false},
                  {5, true},
                  {100, false},
                  {1, true},
                  {2, false}},
                 {12, 2},
                 // 0 closes outside a span: dropped with the 1 after it; so are 2 and 5.
                 {{10, 20}, {30, 40}, {50, 60}, {70, 80}, {90, 100}}},
        // The row's own block was emptied; the block behind it is still searched.
        SortCase{"EmptiedFirstBlock", {{45, false}, {40, true}}, {0, 2}, {{40, 45}}},
        // 22 values after the duplicates: the one block keeps the first six pairs.
        SortCase{"LongerThanItsBlocks",
                 Ladder(6),
                 {12},
                 {{0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}}},
        // Equal values are taken first come in the chain: block 0's 2 (opening) before its 2
        // (closing), which drops both; the output still needs a seventh pair from block 1.
        SortCase{"LongerOutputSpillsIntoTheChain",
                 Ladder(6),
                 {6, 6},
                 {{0, 1}, {1, 1}, {1, 3}, {3, 3}, {3, 4}, {4, 4}, {4, 6}}}),
    [](const ::testing::TestParamInfo<SortCase>& case_info) { return case_info.param.name; });

TEST(SortEdgeTable, ResultCodesAndAlreadySortedRegions) {
  EXPECT_EQ(svga::SortEdgeTable(nullptr), svga::kSortNullRegion);
  Region no_table{nullptr, 0, 0, 0, 0};
  EXPECT_EQ(svga::SortEdgeTable(&no_table), svga::kSortNullTable);
  EdgeRow row;
  row.count = 2;
  row.values[0] = 9;
  row.values[1] = 3;  // not a valid sorted pair: left as it is
  Region sorted{&row, 0, 0, svga::kRegionSorted, 0};
  EXPECT_EQ(svga::SortEdgeTable(&sorted), svga::kSortAlreadySorted);
  EXPECT_EQ(row.values[0], 9);
  EXPECT_EQ(row.values[1], 3);
}

TEST(SortEdgeTable, LeavesRowsOutsideTheLibraryTableAlone) {
  svga::ResetLibraryState();
  gs.physy = gs.logy = 4;
  ASSERT_EQ(svga::PrepareEdgeTable(), 0);
  ASSERT_EQ(gs.edge_table_rows, 4);
  for (int32_t y = 0; y < 4; ++y) gs.edge_table[y] = EdgeRow{};
  gs.edge_table[3].count = 2;
  gs.edge_table[3].values[0] = 8;
  gs.edge_table[3].values[1] = 2;
  gs.edge_table[3].start_mask = 2;
  Region region{gs.edge_table, -5, 1000, 0, 0};  // rows -5..1000 of a table of 4
  EXPECT_EQ(svga::SortEdgeTable(&region), svga::kSortDone);
  EXPECT_EQ(ReadPairs(gs.edge_table[3]), (Pairs{{2, 8}}));
  svga::ResetLibraryState();
  EXPECT_EQ(gs.edge_table, nullptr);
}

TEST(PrepareEdgeTable, CoversTheLogicalScreenAndKeepsATableThatIsLargeEnough) {
  svga::ResetLibraryState();
  gs.physy = 480;
  gs.logy = 1638;  // 1 MB at 640 bytes per row
  ASSERT_EQ(svga::PrepareEdgeTable(), 0);
  EXPECT_EQ(gs.edge_table_rows, 1638);
  EXPECT_EQ(gs.edge_pool_size, static_cast<int32_t>(sizeof(EdgeRow)) * svga::kEdgePoolRows);
  EdgeRow* const table = gs.edge_table;
  gs.logy = 600;  // drawing into a smaller image: the table is kept
  ASSERT_EQ(svga::PrepareEdgeTable(), 0);
  EXPECT_EQ(gs.edge_table, table);
  EXPECT_EQ(gs.edge_table_rows, 1638);
  gs.logy = 2000;
  ASSERT_EQ(svga::PrepareEdgeTable(), 0);
  EXPECT_EQ(gs.edge_table_rows, 2000);
  svga::ResetLibraryState();
  EXPECT_EQ(gs.edge_table, nullptr);
  EXPECT_EQ(gs.edge_pool, nullptr);
}

}  // namespace
}  // namespace draw_test
