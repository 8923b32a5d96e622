// The options of svgatest and of every program started on the virtual PC the same way.
// They configure the virtual PC and how it is shown; the program itself takes no arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "machine/clock.h"

namespace launcher {

enum class DisplayChoice { window, terminal, none };
enum class Action { run, list_cards, version, help };

struct Options {
  // The program the options start, as messages and the usage text name it.
  std::string_view program = "svgatest";
  // What the usage text says the program is, one sentence.
  std::string_view summary = "Runs the SVGA test program on a virtual PC.";
  Action action = Action::run;
  std::string card;      // empty: the catalogue's default card
  uint32_t vram_kb = 0;  // 0: the card's default
  std::optional<DisplayChoice> display;
  std::string snapshot_directory;  // empty: no snapshots
  std::optional<vpc::ClockMode> clock;
  std::optional<std::string> keys;
  int scale = 0;               // --scale: window pixels per screen pixel; 0 chooses
  uint64_t watchdog_ns = 0;    // --watchdog: the run's limit of machine time; 0: none
  bool retrace_timer = false;  // --retrace-timer: the program starts the retrace timer
};

inline constexpr int kLargestScale = 8;

// Parses the arguments after the program name. Options take their value as the next
// argument, unless that starts with "--", or after '=' (--card=NAME). A later option
// overrides an earlier one; --help wins over --version, that over --list-cards, all over
// running. False with a one-line reason in `error`.
bool ParseOptions(std::span<const std::string_view> arguments, Options& options,
                  std::string& error);

// Checks --card and --vram against the card catalogue.
bool CheckCard(const Options& options, std::string& error);

std::string HelpText(const Options& options);

}  // namespace launcher
