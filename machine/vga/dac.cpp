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
  address_ = 0;
  component_ = 0;
  mode_ = Mode::write;
  write_latch_ = {};
}

void Dac::writeReadIndex(uint8_t index) {
  address_ = index;
  component_ = 0;
  mode_ = Mode::read;
}

void Dac::writeWriteIndex(uint8_t index) {
  address_ = index;
  component_ = 0;
  mode_ = Mode::write;
}

uint8_t Dac::readState() const { return mode_ == Mode::read ? kStateRead : kStateWrite; }

uint8_t Dac::readData() {
  const uint8_t value = palette_[address_][component_];
  if (++component_ == 3) {
    component_ = 0;
    ++address_;  // uint8_t: 255 steps on to 0
  }
  return value;
}

void Dac::writeData(uint8_t value) {
  // The entry changes only when its third component arrives, as on the real DAC, so a
  // half-written entry never shows.
  write_latch_[component_] = value & kComponentMask;
  if (++component_ == 3) {
    component_ = 0;
    palette_[address_] = write_latch_;
    ++address_;
  }
}

void Dac::setEntry(int index, std::array<uint8_t, 3> rgb) {
  if (index < 0 || index > 255) return;
  for (uint8_t& component : rgb) component &= kComponentMask;
  palette_[index] = rgb;
}

}  // namespace vpc
