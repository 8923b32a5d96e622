/*
 * Encodes and decodes the callback instruction and hands out callback numbers, which are indexes
 * into entries_ and so are never reused.
 */
#include "machine/cpu/callbacks.h"

#include <stdexcept>

namespace vpc {

std::array<uint8_t, kCallbackSize> EncodeCallback(uint16_t number) {
  return {kCallbackPrefix, kCallbackOpcode, static_cast<uint8_t>(number),
          static_cast<uint8_t>(number >> 8)};
}

std::optional<uint16_t> DecodeCallback(const uint8_t* code) {
  // A match reads four bytes at code: 0Fh 0Bh 34h 12h gives 1234h.
  if (code == nullptr || code[0] != kCallbackPrefix || code[1] != kCallbackOpcode)
    return std::nullopt;
  return static_cast<uint16_t>(code[2] | (code[3] << 8));
}

uint16_t CallbackRegistry::add(Callback routine, CallbackReturn returns) {
  // FFFFh is the last number that fits the encoding.
  if (entries_.size() > 0xFFFF) throw std::length_error("callback numbers exhausted");
  entries_.push_back(Entry{std::move(routine), returns});
  return static_cast<uint16_t>(entries_.size() - 1);
}

const CallbackRegistry::Entry* CallbackRegistry::find(uint16_t number) const {
  return number < entries_.size() ? &entries_[number] : nullptr;
}

}  // namespace vpc
