// The I/O port space: 65536 byte ports, each owned by at most one device. A port nobody
// decodes reads FFh (the floating ISA bus) and ignores writes.
#pragma once

#include <array>
#include <cstdint>

namespace vpc {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t readPort(uint16_t port) = 0;
  virtual void writePort(uint16_t port, uint8_t value) = 0;
};

class PortBus {
 public:
  // Later attachments of the same port replace earlier ones.
  void attach(uint16_t port, PortDevice* device) { devices_[port] = device; }
  void detach(uint16_t port) { devices_[port] = nullptr; }
  PortDevice* owner(uint16_t port) const { return devices_[port]; }

  uint8_t read(uint16_t port) {
    PortDevice* device = devices_[port];
    return device ? device->readPort(port) : 0xFF;
  }
  void write(uint16_t port, uint8_t value) {
    if (PortDevice* device = devices_[port]) device->writePort(port, value);
  }

 private:
  std::array<PortDevice*, 65536> devices_{};
};

}  // namespace vpc
