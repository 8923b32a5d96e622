// svgatest's options: what they set, and one clear line with exit status 2 for each
// mistake.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "launcher/options.h"
#include "machine/cards/catalogue.h"

namespace launcher {
namespace {

struct Outcome {
  // Differs from the exit statuses the tests expect, so an outcome that was not filled in does not
  // look like a result.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the whole program in-process with its output caught in strings. The views point into the
// caller's strings, which live until the call returns.
Outcome RunWith(const std::vector<std::string>& arguments) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostringstream out, err;
  Outcome outcome;
  outcome.status = RunSvgatest(views, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

TEST(Options, ReadsEveryOptionInBothForms) {
  // Mixes "--name=value" with the value as the next argument. The key text is a, b, a backslash
  // and n; it must be stored as typed, so its escape is still unread after parsing.
  const std::vector<std::string_view> arguments = {
      "--card=some-card", "--vram", "512",   "--display=none", "--clock",
      "virtual",          "--keys", "ab\\n", "--snapshots",    "shots"};
  Options options;
  std::string error;
  ASSERT_TRUE(ParseOptions(arguments, options, error)) << error;
  EXPECT_EQ(options.action, Action::run);
  EXPECT_EQ(options.card, "some-card");
  EXPECT_EQ(options.vram_kb, 512u);
  EXPECT_EQ(options.display, DisplayChoice::none);
  EXPECT_EQ(options.clock, vpc::ClockMode::virtual_time);
  EXPECT_EQ(options.keys, "ab\\n");
  EXPECT_EQ(options.snapshot_directory, "shots");
}

TEST(Options, WatchdogTakesSecondsWithDecimals) {
  // The range ends are included: one nanosecond and 86400 seconds, which is one day. ".25" shows
  // that the digit before the point may be left out. The values just outside are among the
  // mistakes below.
  const struct {
    std::string_view value;
    uint64_t nanoseconds;
  } cases[] = {{"60", 60000000000u},
               {"0.5", 500000000u},
               {".25", 250000000u},
               {"0.000000001", 1u},
               {"86400", 86400000000000u}};
  for (const auto& test : cases) {
    const std::vector<std::string_view> arguments = {"--watchdog", test.value, "--retrace-timer"};
    Options options;
    std::string error;
    ASSERT_TRUE(ParseOptions(arguments, options, error)) << test.value << ": " << error;
    EXPECT_EQ(options.watchdog_ns, test.nanoseconds) << test.value;
    EXPECT_TRUE(options.retrace_timer);
  }
}

TEST(Options, DefaultsLaterOptionsAndActions) {
  // An empty optional means that the option was not given, which differs from giving the default.
  // The second case shows that the later of two values wins, and the fifth that --help wins over
  // --list-cards.
  const struct {
    std::vector<std::string_view> arguments;
    Action action;
    std::optional<DisplayChoice> display;
    std::optional<vpc::ClockMode> clock;
  } cases[] = {
      {{}, Action::run, std::nullopt, std::nullopt},
      {{"--display", "none", "--display", "terminal"},
       Action::run,
       DisplayChoice::terminal,
       std::nullopt},
      {{"--display", "window", "--clock", "host"},
       Action::run,
       DisplayChoice::window,
       vpc::ClockMode::host},
      {{"--list-cards"}, Action::list_cards, std::nullopt, std::nullopt},
      {{"--list-cards", "--help"}, Action::help, std::nullopt, std::nullopt},
      {{"-h"}, Action::help, std::nullopt, std::nullopt},
  };
  for (const auto& test : cases) {
    Options options;
    std::string error;
    ASSERT_TRUE(ParseOptions(test.arguments, options, error)) << error;
    EXPECT_EQ(options.action, test.action);
    EXPECT_EQ(options.display, test.display);
    EXPECT_EQ(options.clock, test.clock);
    EXPECT_TRUE(options.card.empty());
    EXPECT_EQ(options.vram_kb, 0u);
    EXPECT_FALSE(options.keys.has_value());
  }
}

TEST(Options, EachMistakeGivesOneLineAndStatusTwo) {
  // A writable array, because mkdtemp puts the real name in place of the X characters.
  char directory_name[] = "/tmp/launcher_options_XXXXXX";
  const std::filesystem::path directory = mkdtemp(directory_name);
  // An ordinary file, used below as if it were a directory: nothing can be created beneath it, so
  // the --snapshots case fails whatever the user's permissions.
  const std::string plain_file = (directory / "file").string();
  std::ofstream(plain_file) << "x";

  // A following word that begins with two dashes is not taken as a value, so "--card --display
  // none" complains about --card, while "-512" does reach the size check. Control characters and
  // quotes from the command line appear as \xHH in the message, which keeps it on one line and
  // keeps them from acting on the terminal.
  const struct {
    std::vector<std::string> arguments;
    std::string message_part;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x"}, "unknown option -x"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--card"}, "--card needs a value"},
      {{"--card="}, "--card needs a card name"},
      {{"--card", "no-such-card"}, "unknown card 'no-such-card'"},
      {{"--vram", "0"}, "--vram '0' is not a video memory size"},
      {{"--vram", "12x"}, "--vram '12x' is not"},
      {{"--vram", "-512"}, "--vram '-512' is not"},
      {{"--vram", "99999999999"}, "is not a video memory size"},
      {{"--vram", "3"}, "--vram 3: the "},
      {{"--display", "tv"}, "--display 'tv' is not one of window, terminal, none"},
      {{"--display"}, "--display needs a value"},
      {{"--snapshots", "--help"}, "--snapshots needs a value"},
      {{"--card", "--display", "none"}, "--card needs a value"},
      {{"--card", "bad\x1b[31m\x7f'"}, "unknown card 'bad\\x1B[31m\\x7F\\x27'"},
      {{"--\x1b"}, "unknown option --\\x1B"},
      {{"--clock", "fast"}, "--clock 'fast' is not one of host, virtual"},
      {{"--keys", "abc\\q"}, "--keys: key script: unknown escape \\q"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--watchdog", "0"}, "--watchdog '0' is not a number of seconds"},
      {{"--watchdog", "1.5s"}, "--watchdog '1.5s' is not"},
      {{"--watchdog", "."}, "--watchdog '.' is not"},
      {{"--watchdog", "2."}, "--watchdog '2.' is not"},
      {{"--watchdog", "86400.000000001"}, "is not a number of seconds"},
      {{"--watchdog", "0.0000000001"}, "is not a number of seconds"},
      {{"--retrace-timer=on"}, "--retrace-timer takes no value"},
      {{"--snapshots", ""}, "--snapshots needs a directory"},
      {{"--keys", "", "--snapshots", plain_file + "/below"}, "--snapshots: cannot create"},
  };
  for (const auto& test : cases) {
    const Outcome outcome = RunWith(test.arguments);
    const std::string name = test.arguments.front();
    EXPECT_EQ(outcome.status, kExitUsage) << name;
    EXPECT_TRUE(outcome.out.empty()) << name;
    // Exactly one newline: a second message or an added usage text would fail here.
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_TRUE(outcome.err.starts_with("svgatest: ")) << outcome.err;
    EXPECT_NE(outcome.err.find(test.message_part), std::string::npos) << outcome.err;
  }
  std::filesystem::remove_all(directory);
}

TEST(Options, VideoMemoryMustBeASizeTheCardCanHave) {
  for (const vpc::CardEntry& card : vpc::CardCatalogue()) {
    // Needed before back() and front() below, which must not be called on an empty list.
    ASSERT_FALSE(card.vram_sizes_kb.empty()) << card.name;
    for (const uint32_t size : card.vram_sizes_kb) {
      Options options;
      options.card = std::string(card.name);
      options.vram_kb = size;
      std::string error;
      EXPECT_TRUE(CheckCard(options, error)) << card.name << " " << size << ": " << error;
    }
    Options options;
    options.card = std::string(card.name);
    // Twice the last size must not be a listed size itself, which holds while the sizes are in
    // rising order.
    options.vram_kb = card.vram_sizes_kb.back() * 2;
    std::string error;
    EXPECT_FALSE(CheckCard(options, error)) << card.name;
    EXPECT_NE(error.find(std::string(card.name)), std::string::npos) << error;
    // The message has to help the user: it names the card and gives at least the first size that
    // would be accepted.
    EXPECT_NE(error.find(std::to_string(card.vram_sizes_kb.front())), std::string::npos) << error;
  }
}

TEST(Options, ListCardsFitsEightyColumnsAndMarksTheDefault) {
  const Outcome outcome = RunWith({"--list-cards"});
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_TRUE(outcome.err.empty());
  std::istringstream lines(outcome.out);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_TRUE(line.starts_with("CARD ")) << line;
  // Each card's line, with the continuation lines of its description joined to it.
  std::vector<std::string> entries;
  // The table ends at the first empty line; text after it is not held to the 80 columns here.
  while (std::getline(lines, line) && !line.empty()) {
    EXPECT_LE(line.size(), 80u) << line;
    if (line.starts_with(" ")) {
      ASSERT_FALSE(entries.empty());
      // The indentation is replaced by one space, so a wrapped description can be compared with
      // the catalogue's text as a whole.
      entries.back() += " " + line.substr(line.find_first_not_of(' '));
    } else {
      entries.push_back(line);
    }
  }
  // Stops the test on a mismatch, because the loop below uses the same index for the printed
  // entries and the catalogue.
  ASSERT_EQ(entries.size(), vpc::CardCatalogue().size());
  size_t marked = 0;
  for (size_t at = 0; at < entries.size(); ++at) {
    const vpc::CardEntry& card = vpc::CardCatalogue()[at];
    const std::string& entry = entries[at];
    const bool is_default = card.name == vpc::DefaultCardName();
    // The default card has an asterisk after its name. The space in both forms keeps a longer name
    // with the same beginning from matching.
    EXPECT_TRUE(entry.starts_with(std::string(card.name) + (is_default ? " * " : " "))) << entry;
    marked += is_default ? 1 : 0;
    EXPECT_NE(entry.find(" " + std::to_string(card.default_vram_kb) + " KB  "), std::string::npos)
        << entry;
    EXPECT_TRUE(entry.ends_with(std::string(card.description))) << entry;
  }
  // Guards against a default name that is missing from the catalogue, in which case no entry would
  // be marked.
  EXPECT_EQ(marked, 1u);
}

TEST(Options, ListCardsSaysWhereTheVisualTestsRun) {
  const Outcome outcome = RunWith({"--list-cards"});
  const struct {
    std::string card;
    std::string verdict;
  } cases[] = {
      {"vga", "no"},   // no SVGA chip, no VESA BIOS
      {"vesa", "no"},  // a VESA BIOS, but no chip routines to switch banks
      {"cirrus-gd5434", "yes"},
      {"wd-90c11", "yes"},
  };
  for (const auto& test : cases) {
    // The newline in front and the space behind match the name as a whole first column, so "vga"
    // is not found inside a longer name or a description.
    const size_t at = outcome.out.find("\n" + test.card + " ");
    ASSERT_NE(at, std::string::npos) << test.card;
    // `at` is the newline before the entry, so the text starts one further on and ends before the
    // next newline. For "\nvga x\n" found at 0 this takes 7 - 0 - 1 - 1 = 5 characters.
    const std::string line = outcome.out.substr(at + 1, outcome.out.find('\n', at + 1) - at - 1);
    EXPECT_NE(line.find(" KB  " + test.verdict + " "), std::string::npos) << line;
  }
}

TEST(Options, VersionAndFailedOutput) {
  const Outcome version = RunWith({"--version"});
  EXPECT_EQ(version.status, kExitSuccess);
  EXPECT_TRUE(version.out.starts_with("svgatest ")) << version.out;

  std::ostringstream closed;
  // Makes the stream fail as a closed standard output would. RunSvgatest is called directly
  // because RunWith supplies working streams of its own.
  closed.setstate(std::ios::badbit);
  std::ostringstream err;
  const std::vector<std::string_view> arguments = {"--help"};
  // Help that could not be written counts as a failure, although the arguments were correct.
  EXPECT_EQ(RunSvgatest(arguments, closed, err), kExitFailure);
  EXPECT_EQ(err.str(), "svgatest: cannot write to standard output\n");
}

TEST(Options, HelpShowsTheUsageOptionsAndKeySyntax) {
  const Outcome outcome = RunWith({"--help"});
  EXPECT_EQ(outcome.status, kExitSuccess);
  EXPECT_TRUE(outcome.err.empty());
  EXPECT_TRUE(outcome.out.starts_with(
      "Usage: svgatest [--card NAME] [--vram KB] [--display window|terminal|none]\n"))
      << outcome.out;
  // Fixed pieces of the text are looked for, so the help can be reworded or reordered as long as
  // these options and key escapes stay documented.
  for (const char* part : {"--snapshots DIR", "--clock KIND", "--keys TEXT", "--list-cards",
                           "\\e  Escape", "\\xHH", "answers 'q'"}) {
    EXPECT_NE(outcome.out.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace launcher
