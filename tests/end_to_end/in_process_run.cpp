/*
 * Runs code inside the test process while file descriptor 1 points at a temporary file, and
 * returns the text it printed with its exit status. For a run on a virtual PC, the library state
 * is reset, the PC is created and attached, and each key wait passes through a host object to the
 * observer, whose key is pushed into the PC. The PC is detached from library and host before both
 * go out of scope.
 */
#include "end_to_end/in_process_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "frontends/key_codes.h"
#include "frontends/key_script.h"
#include "launcher/launcher.h"
#include "machine/machine_host.h"
#include "svga/chips/chip_driver.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/video_bios.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/library_state.h"
#include "svga/platform/machine.h"
#include "test/test_program.h"

namespace end_to_end {
namespace {

// Standard output goes to a temporary file from construction until finish().
class CapturedStdout {
 public:
  CapturedStdout() {
    // Text already buffered must go to the real standard output now, or it would land in the
    // capture file.
    std::fflush(stdout);
    file_ = std::tmpfile();
    saved_ = dup(STDOUT_FILENO);
    if (file_ != nullptr && saved_ >= 0) dup2(fileno(file_), STDOUT_FILENO);
  }
  CapturedStdout(const CapturedStdout&) = delete;
  CapturedStdout& operator=(const CapturedStdout&) = delete;
  ~CapturedStdout() { finish(); }

  // Flushes while the descriptor still points at the file, so that buffered output is captured,
  // then restores the descriptor and reads the file back. A second call finds both members cleared
  // and returns an empty string, which lets the destructor follow an explicit call.
  std::string finish() {
    std::string text;
    std::fflush(stdout);
    if (saved_ >= 0) {
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
      saved_ = -1;
    }
    if (file_ != nullptr) {
      // The duplicated descriptor shares its file offset with file_, so the position is at the end
      // of the written text.
      std::rewind(file_);
      char buffer[4096];
      size_t got = 0;
      while ((got = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, got);
      std::fclose(file_);
      file_ = nullptr;
    }
    return text;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

class ObserverHost final : public vpc::MachineHost {
 public:
  explicit ObserverHost(KeyWaitObserver& observer) : observer_(observer) {}

  void waitForKey(vpc::VirtualPc& pc) override {
    // Wait 200000 still gets a key; the next one aborts the whole test process.
    if (++waits_ > kMaxKeyWaits) {
      std::fprintf(stderr, "end_to_end: the program is still waiting for keys after %d waits\n",
                   kMaxKeyWaits);
      std::abort();
    }
    pc.pushKey(observer_.atKeyWait(pc));
  }
  void poll(vpc::VirtualPc&) override {}

 private:
  KeyWaitObserver& observer_;
  int waits_ = 0;
};

}  // namespace

ConsoleRun RunSvgatest(const std::vector<std::string>& arguments) {
  svga::ResetLibraryState();
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostringstream out, err;
  ConsoleRun run;
  CapturedStdout capture;
  run.exit_status = launcher::RunSvgatest(views, out, err);
  // Captured text comes first and the launcher's stream after it, whatever order they were written
  // in.
  run.out = capture.finish() + out.str();
  run.err = err.str();
  return run;
}

ConsoleRun RunProgram(const std::string& card, uint32_t vram_kb, KeyWaitObserver& observer) {
  return RunOnMachine(card, vram_kb, observer, svgatest::RunTestProgram);
}

ConsoleRun RunOnMachine(const std::string& card, uint32_t vram_kb, KeyWaitObserver& observer,
                        const std::function<int()>& body) {
  svga::ResetLibraryState();
  ConsoleRun run;
  vpc::MachineConfig config;
  config.card = card;
  config.vram_kb = vram_kb;
  config.clock = vpc::ClockMode::virtual_time;
  std::unique_ptr<vpc::VirtualPc> pc = vpc::VirtualPc::Create(config, run.err);
  // Without a machine the body never runs and exit_status stays -1.
  if (!pc) return run;
  ObserverHost host(observer);
  pc->setHost(&host);
  svga::AttachMachine(pc.get());
  {
    // Should the body throw, the destructor still puts standard output back.
    CapturedStdout capture;
    run.exit_status = body();
    run.out = capture.finish();
  }
  observer.afterRun(*pc);
  svga::AttachMachine(nullptr);
  // The host is declared after the PC and so is destroyed first; the PC must not keep its address.
  pc->setHost(nullptr);
  return run;
}

std::vector<vpc::KeyStroke> ScriptKeys(const std::string& script) {
  frontends::ScriptSteps steps;
  std::string error;
  if (!frontends::ParseKeyScript(script, steps, error)) {
    std::fprintf(stderr, "end_to_end: bad key script: %s\n", error.c_str());
    std::abort();
  }
  std::vector<vpc::KeyStroke> keys;
  for (const frontends::ScriptStep& step : steps) {
    if (!step.isKey()) {
      std::fprintf(stderr, "end_to_end: the dialogue scripts have no mouse steps\n");
      std::abort();
    }
    keys.push_back(step.key);
  }
  return keys;
}

vpc::KeyStroke ScriptObserver::atKeyWait(vpc::VirtualPc&) {
  // Counts waits past the script's end too: two keys and three waits give 3.
  ++waits_;
  if (next_ < keys_.size()) return keys_[next_++];
  return frontends::QuitKey();
}

}  // namespace end_to_end
