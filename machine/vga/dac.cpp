#include "machine/vga/dac.h"

namespace vpc {

namespace {
constexpr uint8_t kComponentMask = 0x3F;  // the DAC keeps 6 bits per component
constexpr uint8_t kStateWrite = 0x00;
constexpr uint8_t kStateRead = 0x03;
}  // namespace

void Dac::reset() {
  palette_ = {};
  mask_ = 0xFF;
  read_index_ = 0;
  write_index_ = 0;
  read_component_ = 0;
  write_component_ = 0;
  write_latch_ = {};
  last_was_read_ = false;
}

void Dac::writeReadIndex(uint8_t index) {
  read_index_ = index;
  read_component_ = 0;
  last_was_read_ = true;
}

void Dac::writeWriteIndex(uint8_t index) {
  write_index_ = index;
  write_component_ = 0;
  last_was_read_ = false;
}

uint8_t Dac::readState() const { return last_was_read_ ? kStateRead : kStateWrite; }

uint8_t Dac::readData() {
  const uint8_t value = palette_[read_index_][read_component_];
  if (++read_component_ == 3) {
    read_component_ = 0;
    ++read_index_;  // uint8_t: 255 steps on to 0
  }
  return value;
}

void Dac::writeData(uint8_t value) {
  // The entry changes only when its third component arrives, as on the real DAC, so a
  // half-written entry never shows.
  write_latch_[write_component_] = value & kComponentMask;
  if (++write_component_ == 3) {
    write_component_ = 0;
    palette_[write_index_] = write_latch_;
    ++write_index_;
  }
}

void Dac::setEntry(int index, std::array<uint8_t, 3> rgb) {
  if (index < 0 || index > 255) return;
  for (uint8_t& component : rgb) component &= kComponentMask;
  palette_[index] = rgb;
}

}  // namespace vpc
