/*
 * Turns the command line into an Options record and supplies the texts that go with it.
 * ParseOptions checks the form of each argument through the small Parse helpers, which write their
 * result only on success. CheckCard then tests the card and memory size against the catalogue, a
 * separate step because --vram may come before --card. Failures return false with a message in
 * error, where text from the user is escaped first.
 */
#include "launcher/options.h"

#include <algorithm>
#include <charconv>

#include "frontends/key_script.h"
#include "machine/cards/catalogue.h"

namespace launcher {
namespace {

// The largest video memory any option value is read as; anything above is no card's.
constexpr uint32_t kLargestVramKb = 1u << 20;

// Matches whole lower-case words; on any other value display is left as it was, and the caller
// must not read it.
bool ParseDisplay(std::string_view value, DisplayChoice& display) {
  if (value == "window")
    display = DisplayChoice::window;
  else if (value == "terminal")
    display = DisplayChoice::terminal;
  else if (value == "none")
    display = DisplayChoice::none;
  else
    return false;
  return true;
}

bool ParseClock(std::string_view value, vpc::ClockMode& clock) {
  if (value == "host")
    clock = vpc::ClockMode::host;
  else if (value == "virtual")
    clock = vpc::ClockMode::virtual_time;
  else
    return false;
  return true;
}

// The longest --watchdog limit: a day of machine time.
constexpr uint64_t kLongestWatchdogNs = uint64_t{86400} * 1000000000;

// Seconds with up to nine decimals, above 0 and at most a day: "60", "0.5".
bool ParseSeconds(std::string_view value, uint64_t& nanoseconds) {
  // Either side of the point may carry the number, but a point needs digits after it: ".5" passes,
  // "5." and "." do not.
  const size_t point = value.find('.');
  const std::string_view whole = value.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : value.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // Six whole digits are enough for 86400 and keep the arithmetic below far from overflow: 999999
  // seconds is about 10^15 nanoseconds. Nine decimals is the resolution of a nanosecond.
  if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction) ||
      fraction.size() > 9 || whole.size() > 6 ||
      (point != std::string_view::npos && fraction.empty())) {
    return false;
  }
  uint64_t total = 0;
  for (const char c : whole) total = total * 10 + static_cast<uint64_t>(c - '0');
  uint64_t scale = 1000000000;
  total *= scale;
  // Each decimal is worth a tenth of the one before: for "0.25", scale falls to 100000000 and then
  // 10000000, giving 200000000 + 50000000 ns.
  for (const char c : fraction) {
    scale /= 10;
    total += static_cast<uint64_t>(c - '0') * scale;
  }
  // Refuses zero in any spelling, such as "0.000", and anything past the day, such as
  // "86400.000000001".
  if (total == 0 || total > kLongestWatchdogNs) return false;
  nanoseconds = total;
  return true;
}

// A positive decimal number up to kLargestVramKb (video memory sizes, scales).
bool ParseKilobytes(std::string_view value, uint32_t& kilobytes) {
  // Digits only, so signs and spaces are refused; leading zeros are accepted, and "0512" reads as
  // 512.
  if (value.empty() ||
      !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  uint64_t parsed = 0;
  const auto [end, code] = std::from_chars(value.data(), value.data() + value.size(), parsed);
  // A number too long for 64 bits comes back as an error code from from_chars instead of wrapping
  // into range.
  if (code != std::errc() || end != value.data() + value.size() || parsed == 0 ||
      parsed > kLargestVramKb) {
    return false;
  }
  kilobytes = static_cast<uint32_t>(parsed);
  return true;
}

// Text as the user gave it, with control characters, quotes and backslashes as \xHH, so
// that a message never sends the terminal anything it would act on.
std::string Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted;
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative: it would pass as a control
    // character and index kHex below zero. As unsigned, such bytes go through unchanged, which
    // keeps UTF-8 names readable.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '\\' || c == '\'') {
      // A line feed becomes \x0A and a quote \x27; escaping the backslash too keeps a typed "\x0A"
      // distinct from a real line feed.
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {
      quoted += c;
    }
  }
  return quoted;
}

std::string Quoted(std::string_view text) { return "'" + Escaped(text) + "'"; }

// Joins the sizes for a message: 256, 512 and 1024 give "256, 512 or 1024 KB", a single 512 gives
// "512 KB".
std::string SizesInWords(std::span<const uint32_t> sizes_kb) {
  std::string words;
  for (size_t at = 0; at < sizes_kb.size(); ++at) {
    if (at > 0) words += at + 1 == sizes_kb.size() ? " or " : ", ";
    words += std::to_string(sizes_kb[at]);
  }
  return words + " KB";
}

}  // namespace

bool ParseOptions(std::span<const std::string_view> arguments, Options& options,
                  std::string& error) {
  bool help = false;
  bool list_cards = false;
  bool version = false;
  for (size_t at = 0; at < arguments.size(); ++at) {
    std::string_view name = arguments[at];
    std::optional<std::string_view> inline_value;
    if (name.starts_with("--")) {
      // The split is at the first '=', so --keys=a=b gives the value "a=b". Single-dash names are
      // not split, which makes "-h=x" an unknown option.
      if (const size_t equals = name.find('='); equals != std::string_view::npos) {
        inline_value = name.substr(equals + 1);
        name = name.substr(0, equals);
      }
    }
    const bool flag = name == "--help" || name == "-h" || name == "--list-cards" ||
                      name == "--version" || name == "--retrace-timer";
    const bool takes_value = name == "--card" || name == "--vram" || name == "--display" ||
                             name == "--snapshots" || name == "--clock" || name == "--keys" ||
                             name == "--scale" || name == "--watchdog";
    if (!flag && !takes_value) {
      error = name.starts_with("-") ? "unknown option " + Escaped(name)
                                    : "unexpected argument " + Quoted(name);
      error += " (" + std::string(options.program) + " --help lists the options)";
      return false;
    }
    if (flag) {
      if (inline_value) {
        error = Escaped(name) + " takes no value";
        return false;
      }
      // The three flags that ask for output are only noted here; which one wins is decided after
      // the loop, so their order does not matter.
      if (name == "--version") {
        version = true;
      } else if (name == "--retrace-timer") {
        options.retrace_timer = true;
      } else {
        (name == "--list-cards" ? list_cards : help) = true;
      }
      continue;
    }
    std::string_view value;
    if (inline_value) {
      // An inline value may be empty. The branches below refuse that for the options that need
      // text or a number, while --keys= stores an empty script.
      value = *inline_value;
    } else if (at + 1 < arguments.size() && !arguments[at + 1].starts_with("--")) {
      // An option never takes the next option as its value (--snapshots --help); a value
      // that starts with "--" is given after '=' (--keys=--).
      value = arguments[++at];
    } else {
      error = std::string(name) + " needs a value";
      return false;
    }
    if (name == "--card") {
      if (value.empty()) {
        error = "--card needs a card name (" + std::string(options.program) +
                " --list-cards shows them)";
        return false;
      }
      options.card = std::string(value);
    } else if (name == "--vram") {
      // Checks only that this is a number in range. Zero is refused, which leaves 0 in vram_kb
      // free to mean that no size was given.
      if (!ParseKilobytes(value, options.vram_kb)) {
        error = "--vram " + Quoted(value) + " is not a video memory size in KB";
        return false;
      }
    } else if (name == "--display") {
      DisplayChoice display;
      if (!ParseDisplay(value, display)) {
        error = "--display " + Quoted(value) + " is not one of window, terminal, none";
        return false;
      }
      options.display = display;
    } else if (name == "--snapshots") {
      if (value.empty()) {
        error = "--snapshots needs a directory";
        return false;
      }
      options.snapshot_directory = std::string(value);
    } else if (name == "--clock") {
      vpc::ClockMode clock;
      if (!ParseClock(value, clock)) {
        error = "--clock " + Quoted(value) + " is not one of host, virtual";
        return false;
      }
      options.clock = clock;
    } else if (name == "--scale") {
      uint32_t scale = 0;
      // Borrows the memory-size parser for its rule of a positive whole number; the tighter limit
      // is tested before the conversion to int.
      if (!ParseKilobytes(value, scale) || scale > kLargestScale) {
        error = "--scale " + Quoted(value) + " is not a whole number from 1 to " +
                std::to_string(kLargestScale);
        return false;
      }
      options.scale = static_cast<int>(scale);
    } else if (name == "--watchdog") {
      if (!ParseSeconds(value, options.watchdog_ns)) {
        error = "--watchdog " + Quoted(value) +
                " is not a number of seconds above 0 and up to a day (60, 0.5)";
        return false;
      }
    } else {
      // Only --keys reaches this branch. An option added to takes_value needs its own branch
      // above, or its value would end up as the key script.
      options.keys = std::string(value);
    }
  }
  // Help wins over the version, which wins over the card list: "--list-cards --help" shows the
  // help. This is reached only when every argument was good, so --help beside an unknown option is
  // still an error.
  options.action = help         ? Action::help
                   : version    ? Action::version
                   : list_cards ? Action::list_cards
                                : Action::run;
  return true;
}

// Expects options that ParseOptions has filled. An empty card name stands for the catalogue's
// default, so --vram alone is checked against the default card's sizes.
bool CheckCard(const Options& options, std::string& error) {
  const std::string_view name = options.card.empty() ? vpc::DefaultCardName() : options.card;
  const vpc::CardEntry* card = vpc::FindCard(name);
  if (!card) {
    error = "unknown card " + Quoted(name) + " (" + std::string(options.program) +
            " --list-cards shows the cards)";
    return false;
  }
  // Only sizes listed for the card pass: if it lists 512 and 1024, then 768 is refused although it
  // lies between them.
  if (options.vram_kb != 0 && std::find(card->vram_sizes_kb.begin(), card->vram_sizes_kb.end(),
                                        options.vram_kb) == card->vram_sizes_kb.end()) {
    error = "--vram " + std::to_string(options.vram_kb) + ": the " + std::string(card->name) +
            " can have " + SizesInWords(card->vram_sizes_kb);
    return false;
  }
  return true;
}

// Builds the usage text from options.program and options.summary, so those two must be set, while
// the parsed values play no part.
std::string HelpText(const Options& options) {
  const std::string program(options.program);
  // As many spaces as the program name has characters; with the seven spaces that match "Usage: ",
  // the continued usage lines start under the first option.
  const std::string indent(program.size(), ' ');
  std::string text = "Usage: " + program +
                     " [--card NAME] [--vram KB] [--display window|terminal|none]\n"
                     "       " +
                     indent +
                     " [--snapshots DIR] [--clock host|virtual] [--keys TEXT] [--scale N]\n"
                     "       " +
                     indent +
                     " [--watchdog SECONDS] [--retrace-timer]\n"
                     "       " +
                     indent +
                     " [--list-cards] [--version] [--help]\n"
                     "\n" +
                     std::string(options.summary) +
                     " The options configure that PC and how\n"
                     "its screen is shown; the program itself takes no arguments.\n"
                     "\n"
                     "  --card NAME       the display card to build the PC with (default: ";
  // Taken from the catalogue so that the help names the same default that CheckCard falls back to.
  text += vpc::DefaultCardName();
  text +=
      ")\n"
      "  --vram KB         its video memory; one of the sizes the chip can have\n"
      "                    (default: the card's own)\n"
      "  --display KIND    window: an SDL2 window; terminal: the picture in the terminal\n"
      "                    with coloured half blocks; none: nothing is shown.\n"
      "                    Default: window when a graphical display is there (DISPLAY or\n"
      "                    WAYLAND_DISPLAY) and SDL2 was there at build time, else\n"
      "                    terminal when standard output is a terminal, else none\n"
      "  --snapshots DIR   write the screen as DIR/0001.png, DIR/0002.png, ... at every\n"
      "                    key wait, text screens too (DIR is created)\n"
      "  --scale N         window pixels per screen pixel, 1 to 8 (default: 2 for\n"
      "                    320x200 and other small modes, else 1; always within the\n"
      "                    desktop). In the window Alt+Enter toggles full screen and F12\n"
      "                    writes the screen as screen-NNNN.png (into DIR or here)\n"
      "  --clock KIND      host: machine time is real time; virtual: time moves only with\n"
      "                    the machine's work, the same in every run. Default: virtual\n"
      "                    for --display none and scripted runs, else host\n"
      "  --keys TEXT       a key script; without it, standard input is the key script\n"
      "                    when it is not a terminal\n"
      "  --watchdog SECONDS  end the run with status 3 once the machine's clock passes\n"
      "                    SECONDS, or has not moved for SECONDS of real time (a hang)\n"
      "  --retrace-timer   the program starts the library's retrace timer once its\n"
      "                    graphics mode is set (svgatest only)\n"
      "  --list-cards      list the cards: name, default memory, whether the test program\n"
      "                    shows graphics on it, the chip it emulates\n"
      "  --version         the version\n"
      "  --help            this text\n"
      "\n";
  // The key script section comes from the code that owns the script format, so its syntax is not
  // described a second time here.
  text += frontends::KeyScriptHelp();
  text +=
      "\n"
      "Exit status: 0 when the run ended, 1 when it failed, 2 for a bad option, 3 when\n"
      "the watchdog ended it.\n";
  return text;
}

}  // namespace launcher
