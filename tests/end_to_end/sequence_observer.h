// Follows the test program through its sequence of key waits, chooses the keys, checks
// the bank fill as it grows and keeps the screen at the waits where a figure is shown.
//
// The observer knows the sequence as the program documents it: the dialogue in text mode,
// then in graphics one wait per bank filled plus one, the line fan, the vertical flip, the
// fan again, the horizontal mirror, the nested rectangles, one wait per horizontal panning
// step (up to physx, or q), one per vertical step (until q), and the closing waits in text
// mode. What it expects at each wait follows from the geometry it reads at the first
// graphics wait.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "end_to_end/in_process_run.h"
#include "machine/render/display_snapshot.h"
#include "machine/render/frame.h"

namespace end_to_end {

enum class Phase {
  dialogue,       // text mode before graphics
  bank_fill,      // one wait per bank filled
  bank_fill_end,  // the one more wait after the fill
  fan,
  flip,
  fan_again,
  mirror,
  rectangles,
  horizontal_panning,
  vertical_panning,
  closing,  // text mode after graphics, or a path without graphics
};
const char* PhaseName(Phase phase);

struct SequenceScript {
  // The answers and the key that starts graphics, in the key script syntax.
  std::string dialogue = "257\n0\n0\n0\n ";
  // Panning steps answered with step_key before the q that ends the loop; a horizontal
  // count of physx or more lets the loop end by itself.
  int horizontal_steps = 0;
  int vertical_steps = 0;
  char step_key = ' ';
  // Steps whose screens are kept.
  std::set<int> kept_horizontal_steps;
  std::set<int> kept_vertical_steps;
  // Renders and checks the screen at every bank fill wait.
  bool check_bank_fill = true;
};

// What the library and the screen said at the first graphics wait.
struct GraphicsStart {
  int screen_width = 0;  // the displayed picture
  int screen_height = 0;
  uint32_t start_byte = 0;
  uint32_t line_bytes = 0;
  int32_t physx = 0;
  int32_t physy = 0;
  int32_t bpr = 0;
  int32_t logx = 0;
  int32_t logy = 0;
  int32_t bank_granularity = 0;
  int32_t bank_size = 0;
  int32_t video_memory_kb = 0;  // what detection found
  bool scanline_routine = false;
  bool display_start_routine = false;
};

// The CRTC and attribute registers the scanline and display-start routines write.
struct CrtcRegisters {
  uint8_t offset = 0;         // CR13h
  uint8_t start_high = 0;     // CR0Ch
  uint8_t start_low = 0;      // CR0Dh
  uint8_t pixel_panning = 0;  // AR13h
};

struct KeptScreen {
  Phase phase = Phase::dialogue;
  int step = 0;
  vpc::Frame frame;
  vpc::DisplaySnapshot display;
  CrtcRegisters registers;
};

class SequenceObserver : public KeyWaitObserver {
 public:
  explicit SequenceObserver(SequenceScript script);

  vpc::KeyStroke atKeyWait(vpc::VirtualPc& pc) override;

  bool reachedGraphics() const { return graphics_seen_; }
  const GraphicsStart& start() const { return start_; }
  // Bank fills the geometry calls for: physx * physy / granularity, rounded up.
  int expectedFillWaits() const { return fill_waits_; }
  int waitsIn(Phase phase) const { return waits_[static_cast<int>(phase)]; }
  const std::vector<KeptScreen>& kept() const { return kept_; }
  const KeptScreen* find(Phase phase, int step = 0) const;
  // Everything that did not match, one line each.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void beginGraphics(const vpc::DisplaySnapshot& display);
  void observe(vpc::VirtualPc& pc);
  void checkBankFill(vpc::VirtualPc& pc, int filled_banks);
  void keep(vpc::VirtualPc& pc, Phase phase, int step);
  Phase nextGraphicsPhase(Phase phase) const;
  vpc::KeyStroke graphicsKey();
  void problem(std::string text);

  SequenceScript script_;
  std::vector<vpc::KeyStroke> dialogue_keys_;
  size_t next_dialogue_key_ = 0;
  Phase phase_ = Phase::dialogue;
  int step_ = 0;
  bool graphics_seen_ = false;
  GraphicsStart start_;
  int fill_waits_ = 0;
  int waits_[static_cast<int>(Phase::closing) + 1] = {};
  std::vector<KeptScreen> kept_;
  std::vector<std::string> problems_;
};

}  // namespace end_to_end
