// The master 8259A interrupt controller at 20h/21h.
//
// Requests are edge-triggered and latched in IRR, so several requests of one line before
// it is serviced are one request. A line in service (ISR) blocks itself and every line of
// lower priority until an end-of-interrupt command clears it. Priorities are fixed (IRQ0
// highest); rotation and special mask mode are not modelled, nor is a slave controller
// (ports A0h/A1h float).
#pragma once

#include <cstdint>

#include "machine/port_bus.h"

namespace vpc {

class Pic : public PortDevice {
 public:
  static constexpr uint16_t kCommandPort = 0x20;
  static constexpr uint16_t kDataPort = 0x21;
  static constexpr uint8_t kNonSpecificEoi = 0x20;

  Pic() { reset(); }

  void attach(PortBus& bus);
  // As the BIOS leaves it: vectors 08h-0Fh, IRQ0-2 unmasked, nothing pending.
  void reset();

  uint8_t readPort(uint16_t port) override;
  void writePort(uint16_t port, uint8_t value) override;

  // A rising edge on line `irq` (0-7).
  void raise(int irq) { irr_ |= static_cast<uint8_t>(1u << irq); }
  // Whether a request could be delivered now (the interrupt flag aside).
  bool hasDeliverable() const { return (irr_ & ~imr_) != 0 && highestDeliverable() >= 0; }
  // The CPU's interrupt acknowledge: moves the best request into service and returns its
  // vector, or -1 when nothing can be delivered.
  int acknowledge();
  // Non-specific EOI: clears the highest-priority line in service.
  void endOfInterrupt();

  uint8_t requests() const { return irr_; }
  uint8_t inService() const { return isr_; }
  uint8_t mask() const { return imr_; }
  uint8_t vectorBase() const { return vector_base_; }

 private:
  enum class InitStep { none, icw2, icw3, icw4 };

  int highestDeliverable() const;
  void writeCommand(uint8_t value);
  void writeData(uint8_t value);

  uint8_t irr_ = 0;
  uint8_t isr_ = 0;
  uint8_t imr_ = 0;
  uint8_t vector_base_ = 0x08;
  bool read_isr_ = false;  // OCW3 read register select
  bool auto_eoi_ = false;  // ICW4 bit 1
  bool expect_icw3_ = false;
  bool expect_icw4_ = false;
  InitStep init_step_ = InitStep::none;
};

}  // namespace vpc
