// Keys as the BIOS keyboard buffer holds them: an ASCII code and a scan code of set 1.
#pragma once

#include <cstdint>

#include "machine/virtual_pc.h"

namespace frontends {

// Keys with an ASCII code of their own.
inline constexpr vpc::KeyStroke kEnterKey{0x0D, 0x1C};
inline constexpr vpc::KeyStroke kEscapeKey{0x1B, 0x01};
inline constexpr vpc::KeyStroke kBackspaceKey{0x08, 0x0E};
inline constexpr vpc::KeyStroke kTabKey{0x09, 0x0F};

// Extended keys: ASCII 0 and the scan code, as INT 16h function 00h reports them.
inline constexpr vpc::KeyStroke kUpKey{0x00, 0x48};
inline constexpr vpc::KeyStroke kDownKey{0x00, 0x50};
inline constexpr vpc::KeyStroke kLeftKey{0x00, 0x4B};
inline constexpr vpc::KeyStroke kRightKey{0x00, 0x4D};
inline constexpr vpc::KeyStroke kHomeKey{0x00, 0x47};
inline constexpr vpc::KeyStroke kEndKey{0x00, 0x4F};
inline constexpr vpc::KeyStroke kPageUpKey{0x00, 0x49};
inline constexpr vpc::KeyStroke kPageDownKey{0x00, 0x51};
inline constexpr vpc::KeyStroke kInsertKey{0x00, 0x52};
inline constexpr vpc::KeyStroke kDeleteKey{0x00, 0x53};

// The key a US keyboard produces `ascii` with (shift and control included): Enter for
// 0Dh, the letter's key for control codes 01h-1Ah, scan code 0 where no key gives it.
vpc::KeyStroke KeyForCharacter(uint8_t ascii);

// The key a script's end and a closed window answer with.
inline vpc::KeyStroke QuitKey() { return KeyForCharacter('q'); }

inline bool SameKey(vpc::KeyStroke a, vpc::KeyStroke b) {
  return a.ascii == b.ascii && a.scan == b.scan;
}

}  // namespace frontends
