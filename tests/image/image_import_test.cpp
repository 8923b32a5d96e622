// The importer table: registration up to ten routines, and ImportImage calling them in
// order with the base name and their entry offset until one succeeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/image_state.h"
#include "svga/image/image_import.h"

namespace svga {
namespace {

struct Call {
  int importer;
  std::string name;
  int32_t offset;
};
std::vector<Call> calls;
int32_t answers[3];

template <int N>
int32_t Recording(const char* name, int32_t offset) {
  calls.push_back({N, name, offset});
  return answers[N];
}

class ImageImportTest : public svga_test::ImageStateTest {
 protected:
  void SetUp() override {
    ImageStateTest::SetUp();
    calls.clear();
  }
};

TEST_F(ImageImportTest, CallsTheImportersInOrderUntilOneSucceeds) {
  ASSERT_EQ(RegisterImageImporter(Recording<0>), 0);
  ASSERT_EQ(RegisterImageImporter(Recording<1>), 0);
  ASSERT_EQ(RegisterImageImporter(Recording<2>), 0);
  struct Case {
    const char* what;
    const char* name;
    int32_t answer0, answer1, answer2;
    int32_t result;
    size_t called;
  };
  const Case cases[] = {
      {"the second succeeds", "photo.png", 3, 0, 0, 0, 2},
      {"the first succeeds", "photo", 0, 9, 9, 0, 1},
      {"all fail: the last one's result", "a.b.c", 4, 5, 7, 7, 3},
  };
  for (const Case& c : cases) {
    calls.clear();
    answers[0] = c.answer0, answers[1] = c.answer1, answers[2] = c.answer2;
    EXPECT_EQ(ImportImage(c.name), c.result) << c.what;
    ASSERT_EQ(calls.size(), c.called) << c.what;
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].importer, static_cast<int>(i)) << c.what;
      EXPECT_EQ(calls[i].offset, static_cast<int32_t>(4 * i)) << c.what;
      EXPECT_EQ(calls[i].name, std::string(c.name).substr(0, std::string(c.name).find('.')))
          << c.what;
    }
  }
  // The name is cut to 99 characters before the ".".
  answers[0] = 0;
  calls.clear();
  EXPECT_EQ(ImportImage(std::string(120, 'n').c_str()), 0);
  EXPECT_EQ(calls.at(0).name, std::string(99, 'n'));
}

TEST_F(ImageImportTest, TheTableHoldsTen) {
  EXPECT_EQ(ImportImage("x"), kImportNoImporter) << "no importer registered";
  EXPECT_EQ(RegisterImageImporter(nullptr), 1);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(RegisterImageImporter(Recording<0>), 0) << i;
  EXPECT_EQ(RegisterImageImporter(Recording<1>), 2);
  EXPECT_EQ(gs.image_importer_count, 10);
  EXPECT_EQ(ImportImage(nullptr), kImportNoImporter);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace svga
