// The host the virtual PC calls at key waits and keyboard polls: it shows the screen on
// the display, writes snapshots, and queues keys from the key sources or from a script.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "frontends/display.h"
#include "frontends/scripted_keys.h"
#include "frontends/snapshot_writer.h"
#include "machine/machine_host.h"

namespace frontends {

struct HostSetup {
  Display* display = nullptr;  // nullptr: nothing is shown
  // Where keys come from in an interactive run. In a scripted run they are only pumped
  // (a window must answer its events) and closing one ends the script.
  std::vector<KeySource*> key_sources;
  // A scripted run: keys come from here and from nowhere else; `script_refill`, when set,
  // gives the rest of a script that is read as the run goes.
  std::optional<ScriptSteps> script;
  KeyRefill script_refill;
  SnapshotWriter* snapshots = nullptr;
};

class FrontendHost final : public vpc::MachineHost {
 public:
  // At most this often the screen is refreshed while the program polls.
  static constexpr std::chrono::milliseconds kPollRefreshInterval{250};

  explicit FrontendHost(HostSetup setup);

  void waitForKey(vpc::VirtualPc& pc) override;
  void poll(vpc::VirtualPc& pc) override;

  // A snapshot could not be written (the reason went to stderr once; no more are tried).
  bool snapshotFailed() const { return snapshot_failed_; }

 private:
  void show(const vpc::Frame& frame, ShowReason reason);
  void writeSnapshot(const vpc::Frame& frame);
  // Takes the keys of every source; once one of them has ended, the run goes on as a
  // script that has ended, so that every further wait answers 'q'.
  void gatherKeys(std::vector<vpc::KeyStroke>& keys);
  // Pointer input of the sources goes to the machine's mouse driver.
  void forwardMouse(vpc::VirtualPc& pc);
  void waitForInput();

  HostSetup setup_;
  std::optional<ScriptedKeys> script_;
  bool snapshot_failed_ = false;
  std::chrono::steady_clock::time_point last_shown_{};
};

}  // namespace frontends
