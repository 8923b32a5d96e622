// The keyboard: the controller's data port 60h and status port 64h, and the BIOS
// keyboard buffer in the BIOS data area (head 41Ah, tail 41Ch, 16 words from 41Eh, the
// bounds at 480h/482h).
//
// The BIOS buffer holds 15 keys. Keys that the host hands over faster than the program
// reads them wait in a host-side queue and move into the BIOS buffer as it empties, so a
// scripted run loses none.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "machine/memory/address_space.h"
#include "machine/port_bus.h"

namespace vpc {

struct KeyStroke;

class Keyboard : public PortDevice {
 public:
  static constexpr uint16_t kDataPort = 0x60;
  static constexpr uint16_t kStatusPort = 0x64;

  explicit Keyboard(AddressSpace& memory) : memory_(memory) {}

  void attach(PortBus& bus);
  // Empty buffer with its standard bounds (the BIOS data area must be zeroed before).
  void reset();

  uint8_t readPort(uint16_t port) override;
  void writePort(uint16_t port, uint8_t value) override {}

  // A key press: port 60h shows its scan code, the key joins the buffer. A key without a
  // scan code gets the one of the US key that types its character.
  void push(KeyStroke key);
  bool hasKey();
  // The next key as the BIOS stores it (scan code high, character low), left in place.
  std::optional<uint16_t> peek();
  std::optional<uint16_t> pop();
  // Empties the BIOS buffer and the host-side queue.
  void flush();
  uint8_t lastScanCode() const { return last_scan_; }

 private:
  struct Bounds {
    uint16_t start;
    uint16_t end;
  };
  Bounds bounds() const;
  uint16_t advance(uint16_t offset, Bounds bounds) const;
  bool storeInBuffer(uint16_t entry);
  void refill();

  AddressSpace& memory_;
  std::deque<uint16_t> waiting_;
  uint8_t last_scan_ = 0;
  bool output_full_ = false;
};

}  // namespace vpc
