/*
 * Hands out offsets in the BIOS segment by moving `next_` forward past each piece of code, and
 * builds the two kinds of stub that wrap a callback.
 */
#include "machine/cpu/stub_area.h"

#include <array>
#include <stdexcept>

#include "machine/cpu/callbacks.h"

namespace vpc {
namespace {

constexpr uint8_t kIret = 0xCF;
constexpr uint8_t kRetf = 0xCB;

std::array<uint8_t, kCallbackSize + 1> CallbackThen(uint16_t callback, uint8_t last) {
  const auto encoded = EncodeCallback(callback);
  return {encoded[0], encoded[1], encoded[2], encoded[3], last};
}

}  // namespace

uint16_t StubArea::place(std::span<const uint8_t> code) {
  // Checked before anything is written, so a piece that does not fit leaves the area unchanged;
  // one ending exactly at `end_` still fits.
  if (next_ + code.size() > end_) throw std::length_error("BIOS stub area full");
  const auto offset = static_cast<uint16_t>(next_);
  for (size_t index = 0; index < code.size(); ++index) {
    memory_.writeByte(RealModeLinear(kBiosSegment, offset + static_cast<uint32_t>(index)),
                      code[index]);
  }
  next_ += static_cast<uint32_t>(code.size());
  return offset;
}

uint16_t StubArea::placeInterruptService(uint16_t callback) {
  return place(CallbackThen(callback, kIret));
}

uint16_t StubArea::placeFarRoutine(uint16_t callback) {
  return place(CallbackThen(callback, kRetf));
}

}  // namespace vpc
