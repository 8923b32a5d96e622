// A VESA BIOS personality read from arbitrary bytes, for the fuzz target that runs the
// library on any BIOS answers: a mode list (known, unknown and repeated modes, with or
// without its end), the window attributes, granularity, size and segments, the version,
// the linear framebuffer and protected-mode interface with its port list, and the two
// faulty answers of VesaFaults. Bytes run out as zeros, so every input is a personality.
//
// The card behind it is the generic VESA chip (GenericVesaCard), which follows the
// windows only as far as its registers go: 4, 16 or 64 KB units, 64 KB windows, each
// window at A0000h or B0000h. `ChipFollows` tells whether a
// personality says only what the chip does, so that a picture drawn through it must be
// right; otherwise the BIOS lies about the hardware and only safety can be asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "machine/cards/vesa_personality.h"

namespace vpc {

// Reads bytes in order; 0 once they run out.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint8_t byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  uint16_t word() {
    const uint8_t low = byte();
    return uint16_t(low | byte() << 8);
  }
  // One of `choices`, or (for the selector past their end) a raw word.
  uint16_t choice(std::span<const uint16_t> choices) {
    const uint8_t selector = byte();
    if (selector % (choices.size() + 1) == choices.size()) return word();
    return choices[selector % (choices.size() + 1)];
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

VesaPersonality PersonalityFromBytes(ByteReader& reader);

// True when every answer about the windows matches what the generic chip does with them.
bool ChipFollows(const VesaWindowLayout& windows);

}  // namespace vpc
