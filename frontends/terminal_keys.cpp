#include "frontends/terminal_keys.h"

#include "frontends/key_codes.h"

namespace frontends {
namespace {

constexpr char kEscape = '\x1b';

bool IsFinalByte(char character) { return character >= 0x40 && character <= 0x7E; }

// The key of a cursor sequence: `final` is the last byte; `parameter` the number
// before a '~' (0 when there is none).
bool CursorKey(char final, int parameter, vpc::KeyStroke& key) {
  switch (final) {
    case 'A': key = kUpKey; return true;
    case 'B': key = kDownKey; return true;
    case 'C': key = kRightKey; return true;
    case 'D': key = kLeftKey; return true;
    case 'H': key = kHomeKey; return true;
    case 'F': key = kEndKey; return true;
    case '~': break;
    default: return false;
  }
  switch (parameter) {
    case 1:
    case 7: key = kHomeKey; return true;
    case 2: key = kInsertKey; return true;
    case 3: key = kDeleteKey; return true;
    case 4:
    case 8: key = kEndKey; return true;
    case 5: key = kPageUpKey; return true;
    case 6: key = kPageDownKey; return true;
    default: return false;
  }
}

}  // namespace

size_t TerminalKeyDecoder::decodeOne(std::string_view bytes, std::vector<vpc::KeyStroke>& keys) {
  const char first = bytes[0];
  if (first != kEscape) {
    const auto code = static_cast<uint8_t>(first);
    if (code == '\r' || code == '\n') {
      keys.push_back(kEnterKey);
    } else if (code == 0x7F || code == 0x08) {
      keys.push_back(kBackspaceKey);
    } else if (code < 0x80) {
      keys.push_back(KeyForCharacter(code));
    }
    return 1;
  }
  if (bytes.size() < 2) return 0;
  const char introducer = bytes[1];
  if (introducer == 'O') {  // SS3: ESC O A (cursor keys in application mode)
    if (bytes.size() < 3) return 0;
    vpc::KeyStroke key;
    if (CursorKey(bytes[2], 0, key)) keys.push_back(key);
    return 3;
  }
  if (introducer != '[') {
    // ESC followed by another key: Escape, then that key (Alt+key on most terminals).
    keys.push_back(kEscapeKey);
    return 1;
  }
  if (bytes.size() < 3) return 0;
  if (bytes[2] == '<') {
    TerminalMouseReport report;
    size_t used = 0;
    switch (DecodeSgrMouse(bytes, report, used)) {
      case SgrDecode::incomplete: return 0;
      case SgrDecode::broken: return used;
      case SgrDecode::report:
        if (mouse_.size() == kMouseReportLimit) mouse_.erase(mouse_.begin());
        mouse_.push_back(report);
        return used;
    }
  }
  // CSI: parameter and intermediate bytes, then one final byte. Only the first parameter
  // matters; the ones after ';' are modifiers (Shift, Ctrl), which a PC key here ignores.
  int parameter = 0;
  bool first_parameter = true;
  for (size_t at = 2; at < bytes.size(); ++at) {
    const char character = bytes[at];
    if (character >= '0' && character <= '9') {
      if (first_parameter && parameter < 1000) parameter = parameter * 10 + (character - '0');
      continue;
    }
    if (IsFinalByte(character)) {
      vpc::KeyStroke key;
      if (CursorKey(character, parameter, key)) keys.push_back(key);
      return at + 1;
    }
    if (character < 0x20 || character > 0x3F) return at;  // broken off: drop what came
    if (character == ';') first_parameter = false;
  }
  return 0;
}

void TerminalKeyDecoder::feed(std::string_view bytes, std::vector<vpc::KeyStroke>& keys) {
  pending_.append(bytes);
  std::string_view rest = pending_;
  while (!rest.empty()) {
    const size_t used = decodeOne(rest, keys);
    if (used == 0) break;
    rest.remove_prefix(used);
  }
  pending_ = std::string(rest);
}

void TerminalKeyDecoder::takeMouse(std::vector<TerminalMouseReport>& reports) {
  reports.insert(reports.end(), mouse_.begin(), mouse_.end());
  mouse_.clear();
}

void TerminalKeyDecoder::flush(std::vector<vpc::KeyStroke>& keys) {
  if (pending_ == std::string_view("\x1b")) keys.push_back(kEscapeKey);
  pending_.clear();
}

}  // namespace frontends
