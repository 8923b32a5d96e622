#include "frontends/frontend_host.h"

#include <cstdio>

#include "frontends/key_codes.h"
#include "machine/input/mouse_driver.h"
#include "machine/virtual_pc.h"

namespace frontends {
namespace {

// A script's mouse steps go to the machine's driver, which hands them to the program's
// handler at the next interrupt windows.
MouseStepSink MouseStepsTo(vpc::VirtualPc& pc) {
  return [&pc](const ScriptStep& step) { ApplyMouseStep(pc.mouseDriver(), step); };
}

}  // namespace

FrontendHost::FrontendHost(HostSetup setup) : setup_(std::move(setup)) {
  if (setup_.script) script_.emplace(std::move(*setup_.script), std::move(setup_.script_refill));
  // Without a script and without a source nothing could ever answer a key wait.
  if (!script_ && setup_.key_sources.empty()) script_.emplace(ScriptSteps{});
}

void FrontendHost::show(const vpc::Frame& frame, ShowReason reason) {
  last_shown_ = std::chrono::steady_clock::now();
  if (setup_.display) setup_.display->show(frame, reason);
}

void FrontendHost::writeSnapshot(const vpc::Frame& frame) {
  if (!setup_.snapshots || snapshot_failed_ || !frame.graphics) return;
  std::string error;
  if (!setup_.snapshots->write(frame, error)) {
    std::fprintf(stderr, "svgatest: %s; no more snapshots are written\n", error.c_str());
    snapshot_failed_ = true;
  }
}

void FrontendHost::gatherKeys(std::vector<vpc::KeyStroke>& keys) {
  bool ended = false;
  for (KeySource* source : setup_.key_sources) {
    source->takeKeys(keys);
    ended = ended || source->ended();
  }
  // The keys a closing source gives (a window's 'q' and Escape) count in every run;
  // other keys only when no script is running.
  if (ended) {
    if (script_) {
      script_->end();
    } else {
      script_.emplace(ScriptSteps{});
    }
  } else if (script_) {
    keys.clear();
  }
}

void FrontendHost::waitForInput() {
  const size_t sources = setup_.key_sources.size();
  const int slice_ms = sources > 1 ? 20 : 100;
  for (KeySource* source : setup_.key_sources) source->waitForInput(slice_ms);
}

void FrontendHost::waitForKey(vpc::VirtualPc& pc) {
  // Prompts without a line end are printed before the program waits for the answer.
  std::fflush(stdout);
  // Nobody looks at the screen without a display or snapshots: skip the render then.
  const bool screen_wanted = setup_.display != nullptr || setup_.snapshots != nullptr;
  const vpc::Frame frame = screen_wanted ? pc.renderFrame() : vpc::Frame{};
  writeSnapshot(frame);
  show(frame, ShowReason::key_wait);
  std::vector<vpc::KeyStroke> keys;
  for (;;) {
    forwardMouse(pc);
    gatherKeys(keys);
    if (!keys.empty()) {
      for (const vpc::KeyStroke& key : keys) pc.pushKey(key);
      return;
    }
    if (script_) {
      pc.pushKey(script_->nextForWait(MouseStepsTo(pc)));
      return;
    }
    if (setup_.display && setup_.display->wantsRedraw()) show(frame, ShowReason::redraw);
    waitForInput();
  }
}

void FrontendHost::forwardMouse(vpc::VirtualPc& pc) {
  std::vector<MouseEvent> events;
  for (KeySource* source : setup_.key_sources) source->takeMouse(events);
  for (const MouseEvent& event : events) {
    pc.mouseDriver().moveTo(event.x, event.y);
    pc.mouseDriver().setButtons(event.buttons & 3);  // a two-button driver
  }
}

void FrontendHost::poll(vpc::VirtualPc& pc) {
  std::fflush(stdout);
  forwardMouse(pc);
  std::vector<vpc::KeyStroke> keys;
  gatherKeys(keys);
  for (const vpc::KeyStroke& key : keys) pc.pushKey(key);
  if (script_) {
    if (const std::optional<vpc::KeyStroke> key = script_->nextForPoll(MouseStepsTo(pc))) {
      pc.pushKey(*key);
    }
  }
  if (!setup_.display) return;
  const auto now = std::chrono::steady_clock::now();
  if (setup_.display->wantsRedraw()) {
    show(pc.renderFrame(), ShowReason::redraw);
  } else if (now - last_shown_ >= kPollRefreshInterval) {
    show(pc.renderFrame(), ShowReason::poll);
  }
}

}  // namespace frontends
