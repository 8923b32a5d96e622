/*
 * Decides which interrupt line the CPU gets next, from three bytes with one bit per line:
 * requests, lines in service and the mask. A raised line waits in irr_ until acknowledge moves it
 * to isr_, where it holds back lower priorities until an end of interrupt clears it. Port writes
 * change the same state: a command byte can restart initialisation, and init_step_ then decides
 * whether a data byte is the next initialisation word or the mask.
 */
#include "machine/timer/pic.h"

namespace vpc {
namespace {

constexpr uint8_t kIcw1 = 0x10;  // command port, bit 4: initialisation
constexpr uint8_t kIcw1NeedsIcw4 = 0x01;
constexpr uint8_t kIcw1Single = 0x02;  // no ICW3 (no cascade)
constexpr uint8_t kOcw3 = 0x08;        // command port, bit 3 (bit 4 clear)
constexpr uint8_t kOcw3ReadRegister = 0x02;
constexpr uint8_t kOcw3ReadIsr = 0x01;
constexpr uint8_t kIcw4AutoEoi = 0x02;

// OCW2 bits 7-5.
constexpr uint8_t kOcw2NonSpecificEoi = 0x1;
constexpr uint8_t kOcw2SpecificEoi = 0x3;
constexpr uint8_t kOcw2RotateNonSpecificEoi = 0x5;
constexpr uint8_t kOcw2RotateSpecificEoi = 0x7;

int LowestBit(uint8_t bits) {
  for (int line = 0; line < 8; ++line) {
    if (bits & (1u << line)) return line;
  }
  return -1;
}

}  // namespace

void Pic::attach(PortBus& bus) {
  bus.attach(kCommandPort, this);
  bus.attach(kDataPort, this);
}

void Pic::reset() {
  irr_ = 0;
  isr_ = 0;
  imr_ = 0xF8;
  vector_base_ = 0x08;
  read_isr_ = false;
  auto_eoi_ = false;
  init_step_ = InitStep::none;
}

int Pic::highestDeliverable() const {
  const int request = LowestBit(static_cast<uint8_t>(irr_ & ~imr_));
  if (request < 0) return -1;
  const int serviced = LowestBit(isr_);
  // A line in service blocks itself and every line of lower priority.
  if (serviced >= 0 && serviced <= request) return -1;
  return request;
}

int Pic::acknowledge() {
  const int line = highestDeliverable();
  if (line < 0) return -1;
  irr_ &= static_cast<uint8_t>(~(1u << line));
  // With automatic end of interrupt the line never enters service, so it blocks nothing
  // afterwards.
  if (!auto_eoi_) isr_ |= static_cast<uint8_t>(1u << line);
  return vector_base_ + line;
}

void Pic::endOfInterrupt() {
  const int line = LowestBit(isr_);
  if (line >= 0) isr_ &= static_cast<uint8_t>(~(1u << line));
}

uint8_t Pic::readPort(uint16_t port) {
  if (port == kDataPort) return imr_;
  return read_isr_ ? isr_ : irr_;
}

void Pic::writePort(uint16_t port, uint8_t value) {
  if (port == kCommandPort) {
    writeCommand(value);
  } else {
    writeData(value);
  }
}

void Pic::writeCommand(uint8_t value) {
  if (value & kIcw1) {
    // ICW1 clears the mask and the lines in service and selects IRR for reading.
    imr_ = 0;
    isr_ = 0;
    read_isr_ = false;
    auto_eoi_ = false;
    expect_icw3_ = (value & kIcw1Single) == 0;
    expect_icw4_ = (value & kIcw1NeedsIcw4) != 0;
    init_step_ = InitStep::icw2;
    return;
  }
  if (value & kOcw3) {
    if (value & kOcw3ReadRegister) read_isr_ = (value & kOcw3ReadIsr) != 0;
    return;
  }
  const uint8_t command = value >> 5;
  if (command == kOcw2NonSpecificEoi || command == kOcw2RotateNonSpecificEoi) {
    endOfInterrupt();
  } else if (command == kOcw2SpecificEoi || command == kOcw2RotateSpecificEoi) {
    isr_ &= static_cast<uint8_t>(~(1u << (value & 0x07)));
  }
}

void Pic::writeData(uint8_t value) {
  switch (init_step_) {
    case InitStep::icw2:
      vector_base_ = value & 0xF8;
      init_step_ = expect_icw3_ ? InitStep::icw3 : (expect_icw4_ ? InitStep::icw4 : InitStep::none);
      return;
    // The value is ignored, but the byte must be consumed here or it would be taken for ICW4 or
    // the mask.
    case InitStep::icw3: init_step_ = expect_icw4_ ? InitStep::icw4 : InitStep::none; return;
    case InitStep::icw4:
      auto_eoi_ = (value & kIcw4AutoEoi) != 0;
      init_step_ = InitStep::none;
      return;
    case InitStep::none: imr_ = value; return;
  }
}

}  // namespace vpc
