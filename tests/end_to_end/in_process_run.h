// Runs the test program inside the test process, on a fresh virtual PC and a library state
// as at program start, with standard output captured.
//
// Two ways in: the whole svgatest launcher with its options (scripted keys, the frontend
// host), or the program alone on a card with an observer that sees the machine at every
// key wait and chooses the key.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/virtual_pc.h"

namespace end_to_end {

struct ConsoleRun {
  int exit_status = -1;  // the launcher's; the program's own result for RunProgram
  std::string out;       // everything written to standard output
  std::string err;       // the launcher's error stream
};


// launcher::RunSvgatest with these arguments (after the program name).
ConsoleRun RunSvgatest(const std::vector<std::string>& arguments);

// What a test does at a key wait: looks at the machine (and the library's state, which the
// program has left as it is at that moment) and returns the key to give.
class KeyWaitObserver {
 public:
  virtual ~KeyWaitObserver() = default;
  virtual vpc::KeyStroke atKeyWait(vpc::VirtualPc& pc) = 0;
  // Called once the program has returned, while its machine is still attached.
  virtual void afterRun(vpc::VirtualPc& pc) {}
};

// A run that keeps waiting beyond this many keys is taken to hang; it is stopped with a
// message on standard error.
inline constexpr int kMaxKeyWaits = 200000;

// `body` on a virtual PC of the card, attached to the library, with the observer as its
// host; exit_status is what the body returns.
ConsoleRun RunOnMachine(const std::string& card, uint32_t vram_kb, KeyWaitObserver& observer,
                        const std::function<int()>& body);

// RunTestProgram on a virtual PC with the card (empty: the default card) and video memory
// (0: the card's own), in virtual time. exit_status is the program's result.
ConsoleRun RunProgram(const std::string& card, uint32_t vram_kb, KeyWaitObserver& observer);

// The keys a script of the key script syntax stands for.
std::vector<vpc::KeyStroke> ScriptKeys(const std::string& script);

// Serves the keys of a script, then q at every further wait.
class ScriptObserver : public KeyWaitObserver {
 public:
  explicit ScriptObserver(const std::string& script) : keys_(ScriptKeys(script)) {}
  vpc::KeyStroke atKeyWait(vpc::VirtualPc& pc) override;
  int keyWaits() const { return waits_; }

 private:
  std::vector<vpc::KeyStroke> keys_;
  size_t next_ = 0;
  int waits_ = 0;
};

}  // namespace end_to_end
