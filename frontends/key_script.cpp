#include "frontends/key_script.h"

#include <optional>

#include "frontends/key_codes.h"

namespace frontends {
namespace {

std::optional<int> HexDigit(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return std::nullopt;
}

std::optional<vpc::KeyStroke> NamedEscape(char name) {
  switch (name) {
    case 'n':
    case 'r': return kEnterKey;
    case 'e': return kEscapeKey;
    case 't': return kTabKey;
    case 'b': return kBackspaceKey;
    case '\\': return KeyForCharacter('\\');
    case 'U': return kUpKey;
    case 'D': return kDownKey;
    case 'L': return kLeftKey;
    case 'R': return kRightKey;
    default: return std::nullopt;
  }
}

std::string Position(size_t at) { return " at character " + std::to_string(at + 1); }

}  // namespace

bool ParseKeyScript(std::string_view script, std::vector<vpc::KeyStroke>& keys,
                    std::string& error) {
  std::vector<vpc::KeyStroke> parsed;
  for (size_t at = 0; at < script.size(); ++at) {
    const char character = script[at];
    if (character == '\r') {
      if (at + 1 < script.size() && script[at + 1] == '\n') ++at;
      parsed.push_back(kEnterKey);
      continue;
    }
    if (character == '\n') {
      parsed.push_back(kEnterKey);
      continue;
    }
    if (character != '\\') {
      parsed.push_back(KeyForCharacter(static_cast<uint8_t>(character)));
      continue;
    }
    const size_t escape_at = at;
    if (++at == script.size()) {
      error = "key script ends inside an escape" + Position(escape_at);
      return false;
    }
    const char name = script[at];
    if (name == 'x') {
      std::optional<int> high, low;
      if (at + 2 < script.size()) {
        high = HexDigit(script[at + 1]);
        low = HexDigit(script[at + 2]);
      }
      if (!high || !low) {
        error = "key script: \\x needs two hex digits" + Position(escape_at);
        return false;
      }
      parsed.push_back(KeyForCharacter(static_cast<uint8_t>(*high * 16 + *low)));
      at += 2;
      continue;
    }
    const std::optional<vpc::KeyStroke> key = NamedEscape(name);
    if (!key) {
      error = std::string("key script: unknown escape \\") + name + Position(escape_at);
      return false;
    }
    parsed.push_back(*key);
  }
  keys.insert(keys.end(), parsed.begin(), parsed.end());
  return true;
}

size_t CompleteKeysLength(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t length = 1;
    if (text[at] == '\\') length = at + 1 < text.size() && text[at + 1] == 'x' ? 4 : 2;
    if (text[at] == '\r') length = 2;
    if (at + length > text.size()) return at;
    // A CR not followed by LF, and every other key, is one character long.
    if (text[at] == '\r' && text[at + 1] != '\n') length = 1;
    at += length;
  }
  return at;
}

std::string_view KeyScriptHelp() {
  return "Key scripts (--keys TEXT, or standard input when it is not a terminal):\n"
         "  every character is the key that types it; a line break is Enter\n"
         "  \\n or \\r  Enter        \\e  Escape       \\t  Tab       \\b  Backspace\n"
         "  \\\\        backslash    \\xHH  the key with ASCII code HH (hex)\n"
         "  \\U \\D \\L \\R  arrow keys up, down, left, right\n"
         "  Each key wait takes the next key; once the script has ended every key wait\n"
         "  answers 'q', so a scripted run always ends.\n";
}

}  // namespace frontends
