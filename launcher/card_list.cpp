/*
 * Lays out the card catalogue as a text table. CardList measures the columns, then builds one row
 * per card, wrapping the description into the last column. When a check is given, ShowsGraphics
 * builds a complete virtual PC for each card in turn and runs the check on it through the
 * library's global state, so the library must not be in use for another machine meanwhile.
 */
#include "launcher/card_list.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "machine/cards/catalogue.h"
#include "machine/virtual_pc.h"
#include "svga/svga.h"

namespace launcher {
namespace {

constexpr size_t kLineWidth = 80;

// Whether the card's PC, built with its default memory, passes the program's check.
bool ShowsGraphics(const vpc::CardEntry& card, GraphicsCheck shows_graphics) {
  vpc::MachineConfig config;
  config.card = std::string(card.name);
  config.clock = vpc::ClockMode::virtual_time;
  std::string error;
  const std::unique_ptr<vpc::VirtualPc> pc = vpc::VirtualPc::Create(config, error);
  // A card whose PC cannot be built is listed as "no"; the error text is dropped.
  if (!pc) return false;
  // The reset keeps one card's detection from leaking into the next. Afterwards the machine is
  // detached before pc is destroyed at the return, so the library is not left pointing at it.
  svga::ResetLibraryState();
  svga::AttachMachine(pc.get());
  svga::DetectChipset();
  const bool shows = shows_graphics();
  svga::ResetLibraryState();
  svga::AttachMachine(nullptr);
  return shows;
}

// `text` broken at spaces into lines of at most `width` characters.
std::vector<std::string> Wrapped(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  while (text.size() > width) {
    // The search includes index width, so "abcde fgh" at width 5 keeps "abcde" whole and drops the
    // space.
    size_t cut = text.rfind(' ', width);
    // Without a usable space the word is cut at width, so each pass removes something and the loop
    // ends.
    if (cut == std::string_view::npos || cut == 0) cut = width;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(std::min(text.size(), cut + (text[cut] == ' ' ? 1 : 0)));
  }
  // Added even when empty, so the caller can rely on front().
  lines.emplace_back(text);
  return lines;
}

std::string Padded(std::string text, size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

}  // namespace

std::string CardList(GraphicsCheck shows_graphics) {
  const std::span<const vpc::CardEntry> cards = vpc::CardCatalogue();
  size_t name_width = 4;
  for (const vpc::CardEntry& card : cards) name_width = std::max(name_width, card.name.size());
  name_width += 2;  // room for the default's mark
  const size_t memory_width = 9;
  const size_t graphics_width = shows_graphics ? 10 : 0;
  const size_t chip_column = name_width + 1 + memory_width + 2 + graphics_width;
  // With a longest name of 10 characters and the graphics column, chip_column is 12 + 1 + 9 + 2 +
  // 10 = 34, leaving 46 for the description.
  const size_t chip_width = kLineWidth > chip_column + 20 ? kLineWidth - chip_column : 20;

  std::string list = Padded("CARD", name_width + 1) + Padded("   MEMORY", memory_width + 2) +
                     (shows_graphics ? Padded("GRAPHICS", graphics_width) : "") + "CHIP\n";
  for (const vpc::CardEntry& card : cards) {
    const bool is_default = card.name == vpc::DefaultCardName();
    std::string line = Padded(std::string(card.name) + (is_default ? " *" : ""), name_width + 1);
    const std::string kilobytes = std::to_string(card.default_vram_kb) + " KB";
    // Right-aligns the size: "512 KB" gets three spaces in front. The min keeps the unsigned
    // subtraction from wrapping on a longer text.
    line += Padded(
        std::string(memory_width - std::min(memory_width, kilobytes.size()), ' ') + kilobytes,
        memory_width + 2);
    if (shows_graphics) {
      line += Padded(ShowsGraphics(card, shows_graphics) ? "yes" : "no", graphics_width);
    }
    const std::vector<std::string> chip = Wrapped(card.description, chip_width);
    list += line + chip.front() + "\n";
    for (size_t at = 1; at < chip.size(); ++at) {
      list += std::string(chip_column, ' ') + chip[at] + "\n";
    }
  }
  list += "\n* the default card";
  if (shows_graphics) list += "; GRAPHICS: whether the visual tests can run on the card";
  list += "\n";
  return list;
}

}  // namespace launcher
