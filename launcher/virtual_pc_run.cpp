/*
 * Takes a program on the virtual PC from its arguments to its exit status. Options are parsed and
 * checked first, then the key script, the snapshot directory, the machine and the display are set
 * up in that order, each failure ending the run with a message. A FrontendHost joins display, keys
 * and snapshots to the machine, and the library is attached to that machine just for the call of
 * the program. Afterwards both are detached, and a failure of output, host calls, snapshots or a
 * streamed script outranks the program's own result.
 */
#include "launcher/virtual_pc_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/frontend_host.h"
#include "frontends/key_script.h"
#include "frontends/snapshot_writer.h"
#include "frontends/terminal_display.h"
#include "frontends/terminal_keyboard.h"
#include "launcher/card_list.h"
#include "launcher/options.h"
#include "launcher/streamed_script.h"
#include "machine/cards/catalogue.h"
#include "machine/virtual_pc.h"
#include "svga/svga.h"
#ifdef SVGA_HAVE_SDL2
#include "frontends/window_frontend.h"
#endif

namespace launcher {
namespace {

#ifdef SVGA_VERSION
constexpr std::string_view kVersion = SVGA_VERSION;
#else
constexpr std::string_view kVersion = "(unversioned)";
#endif

// A constant beside the macro lets ordinary conditions test for the window in both kinds of build.
constexpr bool kWindowBuilt =
#ifdef SVGA_HAVE_SDL2
    true;
#else
    false;
#endif

// Either variable is enough; one that is set but empty counts as unset.
bool HasGraphicalDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

// Prefers a window, then the terminal. With no graphical display and output sent to a file,
// nothing shows the screen.
DisplayChoice DefaultDisplay() {
  if (kWindowBuilt && HasGraphicalDisplay()) return DisplayChoice::window;
  if (isatty(STDOUT_FILENO)) return DisplayChoice::terminal;
  return DisplayChoice::none;
}

// The longest --keys script taken; a longer one is a mistake, not a script.
constexpr size_t kMaxKeysOptionChars = 1 << 20;

// The key script of a scripted run: --keys, or standard input when it is not a terminal
// (its first piece read before the run starts, the rest as the run asks for keys). No
// value: the run is interactive.
bool LoadScript(const Options& options, std::optional<frontends::ScriptSteps>& script,
                std::unique_ptr<StreamedScript>& streamed, std::string& error) {
  frontends::ScriptSteps keys;
  // --keys wins over piped input: standard input is then not read here at all.
  if (options.keys) {
    // The limit itself is still accepted: 1048576 characters pass, 1048577 do not.
    if (options.keys->size() > kMaxKeysOptionChars) {
      error = "--keys: the script is longer than " + std::to_string(kMaxKeysOptionChars) +
              " characters";
      return false;
    }
    if (!frontends::ParseKeyScript(*options.keys, keys, error)) {
      error = "--keys: " + error;
      return false;
    }
  } else if (!isatty(STDIN_FILENO)) {
    streamed = std::make_unique<StreamedScript>(STDIN_FILENO);
    bool finished = false;
    if (!streamed->start(keys, finished, error)) {
      error = "standard input: " + error;
      return false;
    }
    // Input that ended within the first piece needs no refill, so a null `streamed` tells the
    // caller that the script is complete.
    if (finished) streamed.reset();
  } else {
    return true;
  }
  script = std::move(keys);
  return true;
}

// Help, the version and the card list end the run here: 0 when they reached standard
// output, 1 with a message when they could not be written (a full disk, a closed pipe).
int WrittenOut(std::ostream& out, std::ostream& err, const std::string& prefix) {
  // Buffered text may fail only when it is really written, so the stream is tested after the
  // flush.
  out.flush();
  if (out) return kExitSuccess;
  err << prefix << "cannot write to standard output\n";
  return kExitFailure;
}

std::string WindowTitle(const Options& options) {
  return std::string(options.program) + " - " +
         std::string(options.card.empty() ? vpc::DefaultCardName() : options.card);
}

// What shows the machine and where its keys come from, kept alive for the run.
struct Frontend {
  std::unique_ptr<frontends::Display> display_owner;
  frontends::TerminalDisplay* terminal = nullptr;  // display_owner when it is the terminal
  // Stays null in a scripted run.
  std::unique_ptr<frontends::TerminalKeyboard> keyboard;
#ifdef SVGA_HAVE_SDL2
  // Null unless a window was really opened.
  std::unique_ptr<frontends::WindowFrontend> window;
#endif
  // Holds plain pointers to the objects owned above, so those must outlive the host that takes
  // this over.
  frontends::HostSetup setup;
};

// Fills in the display; for `none` it succeeds and leaves setup.display as it was. A window picked
// by default may give way to the terminal or to nothing, with a note in `err`. A window asked for
// with --display, or a terminal that cannot be opened, fails with the reason in `error`.
bool OpenDisplay(DisplayChoice choice, const Options& options, Frontend& frontend,
                 std::ostream& err, std::string& error) {
  const bool chosen_by_user = options.display.has_value();
  const std::string_view program = options.program;
#ifdef SVGA_HAVE_SDL2
  if (choice == DisplayChoice::window) {
    frontends::WindowOptions window;
    window.title = WindowTitle(options);
    window.scale = options.scale;
    if (!options.snapshot_directory.empty()) window.frame_directory = options.snapshot_directory;
    window.message_prefix = std::string(program) + ": ";
    frontend.window = frontends::WindowFrontend::Create(window, error);
    if (frontend.window) {
      frontend.setup.display = frontend.window.get();
      // The window is a source of keys as well as the display.
      frontend.setup.key_sources.push_back(frontend.window.get());
      return true;
    }
    if (chosen_by_user) return false;
    // DefaultDisplay stopped at the window, so its terminal test is made here.
    choice = isatty(STDOUT_FILENO) ? DisplayChoice::terminal : DisplayChoice::none;
    err << program << ": " << error << "; showing the screen "
        << (choice == DisplayChoice::terminal ? "in the terminal" : "nowhere") << "\n";
  }
#endif
  // Not an else branch, because a window that could not be opened may have changed `choice` to the
  // terminal just above.
  if (choice == DisplayChoice::terminal) {
    std::unique_ptr<frontends::TerminalDisplay> terminal =
        frontends::TerminalDisplay::Create(error);
    if (!terminal) return false;
    // Both plain pointers are taken before the move below empties `terminal`; the object itself
    // stays where it is.
    frontend.setup.display = terminal.get();
    frontend.terminal = terminal.get();
    frontend.display_owner = std::move(terminal);
  }
  return true;
}

}  // namespace

int RunOnVirtualPc(std::span<const std::string_view> arguments, std::ostream& out,
                   std::ostream& err, const HostedProgram& program) {
  Options options;
  options.program = program.name;
  options.summary = program.summary;
  const std::string prefix = std::string(program.name) + ": ";
  std::string error;
  if (!ParseOptions(arguments, options, error)) {
    err << prefix << error << "\n";
    return kExitUsage;
  }
  if (options.action != Action::run) {
    if (options.action == Action::help) out << HelpText(options);
    if (options.action == Action::version) out << program.name << " " << kVersion << "\n";
    if (options.action == Action::list_cards) out << CardList(program.shows_graphics);
    return WrittenOut(out, err, prefix);
  }
  // Only a real run gets this far, as help, the version and the card list have already returned.
  if (!CheckCard(options, error)) {
    err << prefix << error << "\n";
    return kExitUsage;
  }
  // Only an explicit --display can fail here, since DefaultDisplay never picks a window that was
  // not built in.
  if (options.display == DisplayChoice::window && !kWindowBuilt) {
    err << prefix << "--display window is not available: SDL2 was not there at build time\n";
    return kExitUsage;
  }
  std::optional<frontends::ScriptSteps> script;
  std::unique_ptr<StreamedScript> streamed;
  if (!LoadScript(options, script, streamed, error)) {
    err << prefix << error << "\n";
    return kExitUsage;
  }
  std::unique_ptr<frontends::SnapshotWriter> snapshots;
  if (!options.snapshot_directory.empty()) {
    snapshots = frontends::SnapshotWriter::Create(options.snapshot_directory, error);
    if (!snapshots) {
      err << prefix << "--snapshots: " << error << "\n";
      return kExitUsage;
    }
  }
  const DisplayChoice display = options.display.value_or(DefaultDisplay());
  vpc::MachineConfig config;
  config.card = options.card;
  config.vram_kb = options.vram_kb;
  // Someone watching and typing needs the host's pace; a scripted or unseen run goes by virtual
  // time, unless the options name a clock. Keys piped in with a terminal display, for example, set
  // `script`, so `interactive` is false and the clock is virtual_time.
  const bool interactive = display != DisplayChoice::none && !script;
  config.clock =
      options.clock.value_or(interactive ? vpc::ClockMode::host : vpc::ClockMode::virtual_time);
  std::unique_ptr<vpc::VirtualPc> pc = vpc::VirtualPc::Create(config, error);
  if (!pc) {
    err << prefix << error << "\n";
    return kExitFailure;
  }

  // Declared after `pc` and before `host`, so it is destroyed after the host that points into it.
  Frontend frontend;
  if (!OpenDisplay(display, options, frontend, err, error)) {
    err << prefix << error << "\n";
    return kExitFailure;
  }
  // An interactive run also reads the terminal's keyboard, which joins the window, if there is
  // one, as a second key source.
  if (!script) {
    frontend.keyboard = frontends::TerminalKeyboard::Create(error);
    if (!frontend.keyboard) {
      err << prefix << error << "\n";
      return kExitFailure;
    }
    frontend.setup.key_sources.push_back(frontend.keyboard.get());
    // The terminal's mouse, where it reports one, goes to the machine's mouse driver.
    if (frontend.terminal != nullptr) {
      frontends::TerminalDisplay* terminal = frontend.terminal;
      frontend.terminal->reportMouse(true);
      // The keyboard gets the display's own mapping from text cell to frame pixel. The captured
      // pointer stays valid because `keyboard` is declared after `display_owner` and so is
      // destroyed first.
      frontend.keyboard->setCellMapper([terminal](int column, int row, int& x, int& y) {
        return terminal->cellToFramePixel(column, row, x, y);
      });
    }
  }
  frontend.setup.script = std::move(script);
  // The refill calls back into `streamed`, which therefore has to live as long as the host; being
  // declared earlier, it does.
  if (streamed) frontend.setup.script_refill = streamed->refill();
  frontend.setup.snapshots = snapshots.get();
  frontends::FrontendHost host(std::move(frontend.setup));
  pc->setHost(&host);
  // A fresh machine gets a library that remembers nothing of any earlier one.
  svga::ResetLibraryState();
  svga::AttachMachine(pc.get());

  const int result = program.run();

  // The program may have printed through stdio, whose buffer can fail as late as this flush;
  // ferror also catches a write that failed earlier.
  const bool written = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  // Saved at once, since the calls below may change errno.
  const int write_error = errno;
  svga::ResetLibraryState();
  svga::AttachMachine(nullptr);
  // The host is destroyed before the machine, which must not be left pointing to it.
  pc->setHost(nullptr);
  // From here on the first failure found decides the exit status, and `result` counts only when
  // there is none.
  if (!written) {
    err << prefix << "cannot write to standard output: " << std::strerror(write_error) << "\n";
    return kExitFailure;
  }
  // The library saw each of these as a failed call; the user learns what the host refused.
  const vpc::HostFailures& failures = pc->hostFailures();
  if (failures.count() != 0) {
    err << prefix << "the virtual PC could not complete " << failures.count()
        << " call(s); the last: " << failures.last() << "\n";
    return kExitFailure;
  }
  if (host.snapshotFailed()) return kExitFailure;
  // LoadScript already refused a bad escape in the first piece; this one turned up during the run,
  // after the keys before it had been handed over.
  if (streamed && !streamed->error().empty()) {
    err << prefix << "standard input: " << streamed->error() << "; the script ended there\n";
    return kExitUsage;
  }
  return result;
}

}  // namespace launcher
