/*
 * Steers a run of the graphics program from its key waits and judges what the screen shows there.
 * atKeyWait tells text from graphics by the display snapshot; the first graphics wait records the
 * geometry, from which the number of bank fill waits follows. A graphics wait is counted, then
 * checked or kept under the current phase_ and step_, and only then is the key chosen, which moves
 * both on to the next wait. Mismatches are collected as text and do not stop the run.
 */
#include "end_to_end/sequence_observer.h"

#include <array>
#include <cstdio>

#include "end_to_end/screen_compare.h"
#include "frontends/key_codes.h"
#include "machine/vga/vga_core.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/core/graphics_state.h"

namespace end_to_end {

// The names go into problem texts; the switch has no default, so a compiler can warn about a phase
// added without a name.
const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::dialogue: return "dialogue";
    case Phase::bank_fill: return "bank fill";
    case Phase::bank_fill_end: return "end of the bank fill";
    case Phase::fan: return "line fan";
    case Phase::flip: return "vertical flip";
    case Phase::fan_again: return "second line fan";
    case Phase::mirror: return "horizontal mirror";
    case Phase::rectangles: return "nested rectangles";
    case Phase::horizontal_panning: return "horizontal panning";
    case Phase::vertical_panning: return "vertical panning";
    case Phase::closing: return "closing";
  }
  return "?";
}

// The keys are read from script_, as the parameter has been moved from by then. This relies on
// script_ being declared before dialogue_keys_ in the class.
SequenceObserver::SequenceObserver(SequenceScript script)
    : script_(std::move(script)), dialogue_keys_(ScriptKeys(script_.dialogue)) {}

// Gives null when that screen was not kept. The pointer refers into kept_, so a later keep() can
// invalidate it.
const KeptScreen* SequenceObserver::find(Phase phase, int step) const {
  for (const KeptScreen& screen : kept_) {
    if (screen.phase == phase && screen.step == step) return &screen;
  }
  return nullptr;
}

void SequenceObserver::problem(std::string text) {
  // A run that goes wrong early would repeat the same fault at every later wait.
  if (problems_.size() < 20) problems_.push_back(std::move(text));
}

vpc::KeyStroke SequenceObserver::atKeyWait(vpc::VirtualPc& pc) {
  const vpc::DisplaySnapshot display = pc.vga().snapshot();
  if (display.kind != vpc::DisplayKind::packed_8bpp) {
    // The keys go out one per text wait. When they run out and graphics has not come, the wait
    // counts as closing.
    if (!graphics_seen_ && next_dialogue_key_ < dialogue_keys_.size()) {
      ++waits_[static_cast<int>(Phase::dialogue)];
      return dialogue_keys_[next_dialogue_key_++];
    }
    // Text mode is expected only after the q of the vertical panning has set phase_ to closing.
    // Setting it below also keeps later text waits from reporting this again.
    if (graphics_seen_ && phase_ != Phase::closing) {
      problem(std::string("text mode came back during the ") + PhaseName(phase_) + ", step " +
              std::to_string(step_));
    }
    phase_ = Phase::closing;
    ++waits_[static_cast<int>(Phase::closing)];
    return frontends::KeyForCharacter('x');
  }
  if (!graphics_seen_) {
    graphics_seen_ = true;
    beginGraphics(display);
    // Without a usable granularity fill_waits_ stays 0 and the bank fill phase is skipped.
    phase_ = fill_waits_ > 0 ? Phase::bank_fill : Phase::bank_fill_end;
    step_ = 0;
  } else if (phase_ == Phase::closing) {
    // Such a wait is neither counted nor observed; q is the answer each time.
    problem("a graphics key wait after the vertical panning ended");
    return frontends::QuitKey();
  }
  // Counting and observing come before graphicsKey(), which already moves phase_ and step_ on to
  // the next wait.
  ++waits_[static_cast<int>(phase_)];
  observe(pc);
  return graphicsKey();
}

// What the screen should show at phase_/step_: checked now, or kept for the test.
void SequenceObserver::observe(vpc::VirtualPc& pc) {
  switch (phase_) {
    case Phase::bank_fill:
      // step_ counts from 0, but at the first wait one bank is already filled.
      if (script_.check_bank_fill) checkBankFill(pc, step_ + 1);
      break;
    // The finished fill is checked even when check_bank_fill is off.
    case Phase::bank_fill_end: checkBankFill(pc, fill_waits_); break;
    case Phase::fan:
    case Phase::flip:
    case Phase::fan_again:
    case Phase::mirror:
    case Phase::rectangles: keep(pc, phase_, 0); break;
    case Phase::horizontal_panning:
      if (script_.kept_horizontal_steps.count(step_)) keep(pc, phase_, step_);
      break;
    case Phase::vertical_panning:
      if (script_.kept_vertical_steps.count(step_)) keep(pc, phase_, step_);
      break;
    default: break;
  }
}

// The key for the wait at phase_/step_, and the step to the next wait.
vpc::KeyStroke SequenceObserver::graphicsKey() {
  const vpc::KeyStroke any_key = frontends::KeyForCharacter(script_.step_key);
  switch (phase_) {
    case Phase::bank_fill:
      // With 5 fill waits, steps 0 to 4 belong to this phase; the fifth key moves on to the one
      // extra wait.
      if (++step_ == fill_waits_) {
        phase_ = Phase::bank_fill_end;
        step_ = 0;
      }
      return any_key;
    case Phase::horizontal_panning: {
      const bool stop = step_ >= script_.horizontal_steps;
      // When stopping, step_ is not advanced. With horizontal_steps = 2 and physx = 640, steps 0
      // and 1 get step_key and step 2 gets q. With 640 or more, the key at step 639 brings step_
      // to physx and the phase ends without a q.
      if (stop || ++step_ >= start_.physx) {
        phase_ = Phase::vertical_panning;
        step_ = 0;
      }
      return stop ? frontends::QuitKey() : any_key;
    }
    case Phase::vertical_panning:
      // There is no limit from the geometry here, so q must end it; with vertical_steps = 0 the
      // first wait gets it.
      if (step_ >= script_.vertical_steps) {
        phase_ = Phase::closing;
        return frontends::QuitKey();
      }
      ++step_;
      return any_key;
    // The remaining phases have a single wait each.
    default:
      phase_ = nextGraphicsPhase(phase_);
      step_ = 0;
      return any_key;
  }
}

Phase SequenceObserver::nextGraphicsPhase(Phase phase) const {
  switch (phase) {
    case Phase::bank_fill_end: return Phase::fan;
    case Phase::fan: return Phase::flip;
    case Phase::flip: return Phase::fan_again;
    case Phase::fan_again: return Phase::mirror;
    case Phase::mirror: return Phase::rectangles;
    case Phase::rectangles: return Phase::horizontal_panning;
    default: return Phase::closing;
  }
}

void SequenceObserver::beginGraphics(const vpc::DisplaySnapshot& display) {
  const svga::GraphicsState& gs = svga::gs;
  start_.screen_width = display.width;
  start_.screen_height = display.height;
  start_.start_byte = display.start_byte;
  start_.line_bytes = display.line_bytes;
  start_.physx = gs.physx;
  start_.physy = gs.physy;
  start_.bpr = gs.bpr;
  start_.logx = gs.logx;
  start_.logy = gs.logy;
  start_.bank_granularity = gs.bank_granularity;
  start_.bank_size = gs.bank_size;
  start_.video_memory_kb = svga::chip_identity.VideoMemoryKb;
  start_.scanline_routine = svga::chip_driver.scanlineRoutine != nullptr;
  start_.display_start_routine = svga::chip_driver.displayStartRoutine != nullptr;
  // The guard avoids a division by zero. Rounding up counts a partly used last bank: 640x480 is
  // 307200 bytes, which at 65536 per bank gives 5 waits. The product is taken in 64 bits.
  if (start_.bank_granularity > 0) {
    const int64_t screen_bytes = int64_t(gs.physx) * gs.physy;
    fill_waits_ =
        static_cast<int>((screen_bytes + start_.bank_granularity - 1) / start_.bank_granularity);
  }
  if (display.width != gs.physx || display.height != gs.physy) {
    problem("the screen shows " + std::to_string(display.width) + "x" +
            std::to_string(display.height) + ", the library says " + std::to_string(gs.physx) +
            "x" + std::to_string(gs.physy));
  }
  // checkBankFill computes a pixel's address as y * bpr + x, which holds only if the picture
  // starts at byte 0 and its lines are bpr bytes apart.
  if (display.start_byte != 0 || display.line_bytes != uint32_t(gs.bpr)) {
    problem("the screen starts at " + std::to_string(display.start_byte) + " with " +
            std::to_string(display.line_bytes) + " bytes per line; bpr is " +
            std::to_string(gs.bpr));
  }
}

void SequenceObserver::checkBankFill(vpc::VirtualPc& pc, int filled_banks) {
  const vpc::Frame frame = pc.renderFrame();
  const vpc::DisplaySnapshot display = pc.vga().snapshot();
  const int64_t granularity = start_.bank_granularity;
  const int64_t filled_bytes = filled_banks * granularity;
  const int64_t line = start_.bpr;
  // Each bank should hold its number plus one, and memory not yet filled index 0. With 65536 byte
  // banks and bpr 640, pixel (0,103) is at byte 65920, in bank 1: it should show 2 once two banks
  // are filled and 0 before. The index wraps at 256, so bank 255 expects 0 as well.
  const std::string difference = CompareScreen(frame, display, [&](int x, int y) {
    const int64_t offset = y * line + x;
    return offset < filled_bytes ? int((offset / granularity + 1) & 0xFF) : 0;
  });
  if (!difference.empty()) {
    problem("bank fill after " + std::to_string(filled_banks) + " banks: " + difference);
  }
}

void SequenceObserver::keep(vpc::VirtualPc& pc, Phase phase, int step) {
  const vpc::VgaCore& vga = pc.vga();
  // The values are matched to the fields by position: offset, start high, start low, pixel
  // panning.
  const CrtcRegisters registers{
      vga.reg(vpc::VgaUnit::crtc, 0x13), vga.reg(vpc::VgaUnit::crtc, 0x0C),
      vga.reg(vpc::VgaUnit::crtc, 0x0D), vga.reg(vpc::VgaUnit::attribute, 0x13)};
  kept_.push_back(KeptScreen{phase, step, pc.renderFrame(), vga.snapshot(), registers});
}

}  // namespace end_to_end
