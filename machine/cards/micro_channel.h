// The adapter setup of a Micro Channel machine: the programmable option select (POS)
// registers every adapter answers at 100h-107h while it alone is in setup mode.
//
// Port 94h is the system board's setup register: bit 5 clear puts the system board's
// video subsystem in setup (slot 0 here). Port 96h is the adapter enable/setup register:
// bit 3 set puts the slot numbered by bits 0-2, plus one, in setup (slots 1-8). While
// something is in setup, 100h/101h read its POS ID (low byte first) and 102h-105h its
// POS registers 2-5; with nothing in setup, or an empty slot, the bus floats (FFh). The
// system BIOS reaches the slots through interrupt 15h C401h/C402h
// (machine/bios/adapter_setup_bios.*).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vpc {

class PosAdapter {
 public:
  virtual ~PosAdapter() = default;
  virtual uint16_t posId() const = 0;
  // POS registers 2-5 (`number` 2..5).
  virtual uint8_t pos(int number) const = 0;
  virtual void setPos(int number, uint8_t value) = 0;
};

class MicroChannel {
 public:
  static constexpr int kSystemBoardVideo = 0;
  static constexpr int kLastSlot = 8;
  static constexpr uint16_t kPosBase = 0x100;

  // Slot 0 is the system board's video subsystem.
  void plug(int slot, PosAdapter* adapter);
  PosAdapter* adapterIn(int slot) const;

  static std::vector<uint16_t> Ports();
  uint8_t readPort(uint16_t port) const;
  void writePort(uint16_t port, uint8_t value);

  // What the system BIOS does for C401h/C402h: false for a slot outside 1-8.
  bool enterSetup(int slot);
  bool leaveSetup(int slot);

  // The slot in setup now, or -1.
  int slotInSetup() const;

  void reset();

 private:
  std::array<PosAdapter*, kLastSlot + 1> slots_{};
  uint8_t system_board_setup_ = 0xFF;  // port 94h
  uint8_t adapter_setup_ = 0x00;       // port 96h
};

}  // namespace vpc
