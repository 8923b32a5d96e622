// The text entry field and the mouse on the virtual PC: a mode set, the cursor enabled over
// the machine's driver, presses made through the driver as the frontend makes them, keys
// as DOS reads them. After every event the text, and at the end the field on the screen.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "machine/input/keyboard.h"
#include "machine/machine_host.h"
#include "mouse/mouse_fixture.h"
#include "svga/files/data_files.h"
#include "svga/text/font_list.h"
#include "svga/text/text_drawing.h"
#include "svga/text/text_entry.h"
#include "svga/view/view.h"

namespace text_test {
namespace {

using svga::gs;

constexpr int32_t kFieldX = 40, kFieldY = 40, kFieldWidth = 200, kFieldHeight = 16;
constexpr uint8_t kColour = 15, kBackground = 1;

struct Press {
  int32_t x, y;
  uint16_t button;  // 1 left, 2 right
};
struct Key {
  uint8_t ascii, scan;
};
using Event = std::variant<Press, Key>;
constexpr Key kEnterKey{13, 0x1C};
constexpr Key Char(char c) { return {static_cast<uint8_t>(c), 0}; }

// Gives the field the next event each time it polls with nothing waiting, the buttons let
// go again first, and keeps the buffer's text as it was before each event.
class EventHost final : public vpc::MachineHost {
 public:
  EventHost(std::vector<Event> events, const char* buffer)
      : events_(std::move(events)), buffer_(buffer) {}
  void waitForKey(vpc::VirtualPc& pc) override {
    if (!feed(pc)) pc.pushKey({27, 0x01});
  }
  // A press reaches the library's handler some interrupt windows later: nothing more is
  // given until it has.
  void poll(vpc::VirtualPc& pc) override {
    if (!pc.keyboard().hasKey() && !pc.mouseDriver().hasPendingEvent()) feed(pc);
  }
  std::vector<std::string> texts;
  size_t fed() const { return next_; }

 private:
  bool feed(vpc::VirtualPc& pc) {
    pc.mouseDriver().setButtons(0);
    if (next_ >= events_.size()) return false;
    texts.emplace_back(buffer_);
    const Event& event = events_[next_++];
    if (const Press* press = std::get_if<Press>(&event)) {
      pc.mouseDriver().moveTo(press->x, press->y);
      pc.mouseDriver().setButtons(press->button);
    } else {
      const Key& key = std::get<Key>(event);
      pc.pushKey({key.ascii, key.scan});
    }
    return true;
  }
  std::vector<Event> events_;
  size_t next_ = 0;
  const char* buffer_;
};

class EntryFieldMouse : public svga_test::MouseTest {
 protected:
  void SetUp() override {
    Start({"one_window", "vesa", 0x101, 0});
    ASSERT_EQ(svga::SetSearchDirectory(0, SVGA_FONT_DIR), 0);
    ASSERT_EQ(svga::SelectFont("vga8"), 0);
    svga::ClearView(3);
  }
  void TearDown() override {
    pc_->setHost(nullptr);
    MouseTest::TearDown();
  }

  // Runs the field with `events`; `texts` are the buffer after each of them.
  int32_t Run(const std::vector<Event>& events, const std::vector<std::string>& texts,
              int32_t options = 0) {
    buffer_.assign(17, '\0');
    EventHost host(events, buffer_.data());
    pc_->setHost(&host);
    const int32_t result = svga::EditText(kFieldX, kFieldY, kFieldWidth, kFieldHeight, kColour,
                                          kBackground, "abcdefgh", buffer_.data(), 16, -1, options);
    pc_->setHost(nullptr);
    EXPECT_EQ(host.fed(), events.size());
    for (size_t k = 1; k < host.texts.size() && k <= texts.size(); ++k) {
      EXPECT_EQ(host.texts[k], texts[k - 1]) << "after event " << k;
    }
    EXPECT_EQ(std::string(buffer_.data()), texts.back());
    ExpectField(texts.back());
    return result;
  }

  // The field on the screen: its text on the background, no text cursor; the mouse
  // cursor is hidden again.
  void ExpectField(const std::string& text) {
    const svga_test::Picture screen = Screen();
    svga::PushSetView(kFieldX, kFieldY, kFieldX + kFieldWidth - 1, kFieldY + kFieldHeight - 1);
    svga::ClearView(kBackground);
    svga::DrawTextColourOpaque(kFieldX + 4, kFieldY + 4, text.c_str(), kColour, kBackground);
    svga::PopView();
    const svga_test::Picture expected = Screen();
    EXPECT_TRUE(screen == expected) << "the field differs from its text";
    EXPECT_EQ(gs.mouse_show_level, -1);
  }

  std::vector<char> buffer_;
};

TEST_F(EntryFieldMouse, APressPutsTheCursorUnderThePointer) {
  // The left edge: the first character. Inside the fourth cell (field x + 30): before it.
  EXPECT_EQ(
      Run({Press{kFieldX, kFieldY + 8, 1}, Char('Z'), Press{kFieldX + 30, kFieldY + 3, 2},
           Char('Y'), Press{kFieldX + 199, kFieldY + 15, 1}, Char('!'), kEnterKey},
          {"abcdefgh", "Zbcdefgh", "Zbcdefgh", "ZbcYefgh", "ZbcYefgh", "ZbcYefgh!", "ZbcYefgh!"}),
      svga::kEditEnter);
}

TEST_F(EntryFieldMouse, APressOutsideEndsTheFieldUnlessIgnored) {
  EXPECT_EQ(Run({Char('x'), Press{kFieldX - 1, kFieldY, 1}}, {"abcdefghx", "abcdefghx"}),
            svga::kEditPressOutside);
  EXPECT_NE(gs.mouse_buttons & 0x04, 0);  // the press is the caller's to take
  gs.mouse_buttons = 0;
  EXPECT_EQ(Run({Press{kFieldX + 20, kFieldY + kFieldHeight, 1}, Char('y'), kEnterKey},
                {"abcdefgh", "abcdefghy", "abcdefghy"}, svga::kEditIgnoreOutside),
            svga::kEditEnter);
}

TEST_F(EntryFieldMouse, PressesCanLeaveTheCursorWhereItIs) {
  EXPECT_EQ(Run({Press{kFieldX + 2, kFieldY + 2, 1}, Char('q'), kEnterKey},
                {"abcdefgh", "abcdefghq", "abcdefghq"}, svga::kEditNoClickMoves),
            svga::kEditEnter);
  EXPECT_EQ(gs.mouse_buttons & 0x0C, 0);  // taken all the same
}

}  // namespace
}  // namespace text_test
