// The text entry field driven by key scripts on the virtual PC: after every key the text,
// the cursor and the field on the screen; the keys that end the field; scrolling; options.
#include "svga/text/text_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "banking/fake_card.h"
#include "display/virtual_pc_fixture.h"
#include "draw/draw_fixture.h"
#include "machine/input/keyboard.h"
#include "machine/machine_host.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/draw/svga256.h"
#include "svga/files/data_files.h"
#include "svga/text/font_list.h"
#include "svga/text/text_drawing.h"
#include "svga/view/view.h"

namespace text_test {
namespace {

using svga::gs;

constexpr int32_t kScreenWidth = 160;
constexpr int32_t kScreenHeight = 40;
constexpr int32_t kFieldX = 10, kFieldY = 8, kFieldHeight = 12;
constexpr uint8_t kColour = 15, kBackground = 1, kScreen = 3;

// A key as DOS reads it: a character, or 0 and a scan code.
struct Key {
  uint8_t ascii;
  uint8_t scan;
};
constexpr Key Char(char c) { return {static_cast<uint8_t>(c), 0}; }
constexpr Key kEnterKey{13, 0x1C}, kEscKey{27, 0x01}, kTabKey{9, 0x0F}, kBackTabKey{15, 0x0F};
constexpr Key kBackspaceKey{8, 0x0E};
constexpr Key kLeftKey{0, 75}, kRightKey{0, 77}, kHomeKey{0, 71}, kEndKey{0, 79};
constexpr Key kInsertKey{0, 82}, kDeleteKey{0, 83}, kUpKey{0, 72}, kDownKey{0, 80};
constexpr Key kPageUpKey{0, 73}, kPageDownKey{0, 81};

// One key and what the field shows once it has taken it in.
struct Step {
  Key key;
  std::string text;   // the buffer
  int32_t cursor;     // the cursor's position in it
  int32_t first = 0;  // the first character shown
};

struct Seen {
  std::string text;
  std::vector<uint8_t> screen;
};

// Hands the field one key each time it polls an empty keyboard, and keeps what the buffer
// and the screen show just before: the state after the key before.
class KeyScriptHost final : public vpc::MachineHost {
 public:
  KeyScriptHost(std::vector<Key> keys, const char* buffer, const std::vector<uint8_t>& screen)
      : keys_(std::move(keys)), buffer_(buffer), screen_(screen) {}
  void waitForKey(vpc::VirtualPc& pc) override {
    if (!feed(pc)) pc.pushKey({27, 0x01});  // a script that ran out ends the field
  }
  void poll(vpc::VirtualPc& pc) override {
    if (!pc.keyboard().hasKey()) feed(pc);
  }
  std::vector<Seen> seen;
  size_t fed() const { return next_; }

 private:
  bool feed(vpc::VirtualPc& pc) {
    if (next_ >= keys_.size()) return false;
    seen.push_back({buffer_, screen_});
    pc.pushKey({keys_[next_].ascii, keys_[next_].scan});
    ++next_;
    return true;
  }
  std::vector<Key> keys_;
  size_t next_ = 0;
  const char* buffer_;
  const std::vector<uint8_t>& screen_;
};

class EntryField : public svga_test::VirtualPcTest {
 protected:
  void SetUp() override {
    VirtualPcTest::SetUp();
    ASSERT_EQ(svga::SetSearchDirectory(0, SVGA_FONT_DIR), 0);
    ASSERT_EQ(svga::SelectFont("vga8"), 0);
    screen_.Install();
    svga::InstallSvga256Routines();
    std::fill(screen_.pixels.begin(), screen_.pixels.end(), kScreen);
  }
  void TearDown() override {
    pc_->setHost(nullptr);
    VirtualPcTest::TearDown();
  }

  // The field as it should look: background, the text from `first` on, the cursor.
  std::vector<uint8_t> Expected(int32_t width, const std::string& text, int32_t first,
                                int32_t cursor, bool with_cursor) {
    draw_test::ImageScreen expected(kScreenWidth, kScreenHeight);
    expected.Install();
    std::fill(expected.pixels.begin(), expected.pixels.end(), kScreen);
    svga::PushSetView(kFieldX, kFieldY, kFieldX + width - 1, kFieldY + kFieldHeight - 1);
    svga::FillBox(kFieldX, kFieldY, kFieldX + width - 1, kFieldY + kFieldHeight - 1, kBackground);
    const int32_t tx = kFieldX + 4, ty = kFieldY + 2;  // half the blank width; (12 - 8) / 2
    svga::DrawTextColourOpaque(tx, ty, text.c_str() + first, kColour, kBackground);
    if (with_cursor) {
      const int32_t cx = tx + 8 * (cursor - first);
      if ((gs.lib_flags & svga::kLibInsertMode) != 0) {
        svga::FillBox(cx + 1, ty + 1, cx + 1, ty + 6, gs.text_cursor_colour);
      } else {
        svga::FillBox(cx, ty + 6, cx + 7, ty + 7, gs.text_cursor_colour);
      }
    }
    svga::PopView();
    screen_.Install();
    return expected.pixels;
  }

  // Runs the field over `steps` from `start`, checking the state after every key.
  int32_t Run(std::vector<Step> steps, const std::string& start, int32_t length, int32_t width,
              int32_t cursor = -1) {
    std::vector<Key> keys;
    for (const Step& step : steps) keys.push_back(step.key);
    buffer_.assign(static_cast<size_t>(length) + 1, '\0');
    KeyScriptHost host(keys, buffer_.data(), screen_.pixels);
    pc_->setHost(&host);
    const int32_t result =
        svga::EditText(kFieldX, kFieldY, width, kFieldHeight, kColour, kBackground, start.c_str(),
                       buffer_.data(), length, cursor, 0);
    pc_->setHost(nullptr);
    EXPECT_EQ(host.fed(), steps.size());
    // seen[k] is the state before key k: after key k - 1.
    for (size_t k = 1; k < host.seen.size(); ++k) {
      const Step& step = steps[k - 1];
      EXPECT_EQ(host.seen[k].text, step.text) << "after key " << k;
      // The insert bit is what it is at the end of the run for every step the runs below
      // check with a cursor; a step that toggles it is checked by its text only.
      if (step.cursor >= 0) {
        EXPECT_TRUE(draw_test::SamePicture(
            host.seen[k].screen, Expected(width, step.text, step.first, step.cursor, true),
            kScreenWidth))
            << "after key " << k;
      }
    }
    EXPECT_EQ(std::string(buffer_.data()), steps.back().text);
    // Gone again: the field shows its text and no cursor.
    EXPECT_TRUE(draw_test::SamePicture(
        screen_.pixels, Expected(width, steps.back().text, steps.back().first, 0, false),
        kScreenWidth));
    return result;
  }

  draw_test::ImageScreen screen_{kScreenWidth, kScreenHeight};
  std::vector<char> buffer_;
};

TEST_F(EntryField, TypingAndEditingInOverwriteMode) {
  const int32_t result = Run({{Char('h'), "h", 1},
                              {Char('e'), "he", 2},
                              {Char('y'), "hey", 3},
                              {kHomeKey, "hey", 0},
                              {Char('s'), "sey", 1},
                              {kRightKey, "sey", 2},
                              {kRightKey, "sey", 3},
                              {kRightKey, "sey", 3},  // at the end already
                              {kLeftKey, "sey", 2},
                              {kBackspaceKey, "sy", 1},
                              {kDeleteKey, "s", 1},
                              {kDeleteKey, "s", 1},  // nothing under the cursor
                              {kHomeKey, "s", 0},
                              {kLeftKey, "s", 0},
                              {kBackspaceKey, "s", 0},
                              {kEndKey, "s", 1},
                              {kEnterKey, "s", 1}},
                             "", 10, 100);
  EXPECT_EQ(result, svga::kEditEnter);
}

TEST_F(EntryField, InsertModeMovesTheRestAlongAndStaysOn) {
  gs.lib_flags |= svga::kLibInsertMode;
  EXPECT_EQ(Run({{kHomeKey, "wrd", 0},
                 {kRightKey, "wrd", 1},
                 {Char('o'), "word", 2},
                 {kEndKey, "word", 4},
                 {Char('s'), "words", 5},
                 {kEscKey, "words", 5}},
                "wrd", 10, 100),
            svga::kEditEscape);
  EXPECT_NE(gs.lib_flags & svga::kLibInsertMode, 0u);
  // The Insert key toggles it.
  EXPECT_EQ(
      Run({{kInsertKey, "ab", -1}, {kHomeKey, "ab", 0}, {Char('x'), "xb", 1}, {kTabKey, "xb", 1}},
          "ab", 10, 100),
      svga::kEditTab);
  EXPECT_EQ(gs.lib_flags & svga::kLibInsertMode, 0u);
}

TEST_F(EntryField, AFullBufferInInsertModeOverwrites) {
  gs.lib_flags |= svga::kLibInsertMode;
  EXPECT_EQ(Run({{kHomeKey, "abcdef", 0},
                 {Char('Z'), "Zbcdef", 1},
                 {kEndKey, "Zbcdef", 5},  // the last position of a full buffer
                 {Char('!'), "Zbcde!", 5},
                 {kRightKey, "Zbcde!", 5},
                 {kEnterKey, "Zbcde!", 5}},
                "abcdef", 6, 100),
            svga::kEditEnter);
}

TEST_F(EntryField, KeysThatEndTheField) {
  struct Ending {
    Key key;
    int32_t result;
  };
  for (const Ending& ending : std::vector<Ending>{{kEnterKey, svga::kEditEnter},
                                                  {kEscKey, svga::kEditEscape},
                                                  {kTabKey, svga::kEditTab},
                                                  {kBackTabKey, svga::kEditBackTab},
                                                  {kUpKey, svga::kEditUp},
                                                  {kDownKey, svga::kEditDown},
                                                  {kPageUpKey, svga::kEditPageUp},
                                                  {kPageDownKey, svga::kEditPageDown}}) {
    EXPECT_EQ(Run({{Char('a'), "ta", 2}, {ending.key, "ta", 2}}, "t", 8, 100), ending.result)
        << int{ending.key.ascii} << "/" << int{ending.key.scan};
  }
}

TEST_F(EntryField, ScrollsToKeepTheCursorInTheField) {
  // 40 pixels hold the blank width and four cells: from the fifth character on, the text
  // moves left.
  std::vector<Step> steps;
  std::string text;
  for (int i = 0; i < 7; ++i) {
    text += static_cast<char>('a' + i);
    const int32_t cursor = static_cast<int32_t>(text.size());
    steps.push_back({Char(text.back()), text, cursor, std::max(0, cursor - 4)});
  }
  steps.push_back({kHomeKey, text, 0, 0});
  steps.push_back({kEnterKey, text, 0, 0});
  EXPECT_EQ(Run(steps, "", 20, 40), svga::kEditEnter);
}

TEST_F(EntryField, DisplayOnlyDrawsAndReadsNoKey) {
  pc_->pushKey({'k', 0x25});
  buffer_.assign(9, '\0');
  EXPECT_EQ(svga::EditText(kFieldX, kFieldY, 100, kFieldHeight, kColour, kBackground, "shown",
                           buffer_.data(), 8, -1, svga::kEditDisplayOnly),
            svga::kEditShown);
  EXPECT_TRUE(pc_->keyboard().hasKey());
  EXPECT_TRUE(
      draw_test::SamePicture(screen_.pixels, Expected(100, "shown", 0, 0, false), kScreenWidth));
}

TEST_F(EntryField, RefusesWithoutFontBufferOrMemory) {
  char buffer[4] = {};
  EXPECT_EQ(svga::EditFontText(nullptr, 0, 0, 10, 10, 1, 0, nullptr, buffer, 3, 0, 0),
            svga::kEditNoFont);
  EXPECT_EQ(svga::EditText(0, 0, 10, 10, 1, 0, nullptr, nullptr, 3, 0, 0), svga::kEditNoBuffer);
  EXPECT_EQ(svga::EditText(0, 0, 10, 10, 1, 0, nullptr, buffer, 0, 0, 0), svga::kEditNoBuffer);
  // An initial text longer than the buffer is cut to it.
  std::vector<char> small(4, 'x');
  EXPECT_EQ(
      svga::EditText(0, 0, 10, 10, 1, 0, "toolong", small.data(), 3, 0, svga::kEditDisplayOnly), 0);
  EXPECT_EQ(std::string(small.data()), "too");
}

}  // namespace
}  // namespace text_test
