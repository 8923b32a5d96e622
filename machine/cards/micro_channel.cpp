/*
 * Routes the POS ports to whichever adapter is in setup, as chosen by the values last written to
 * ports 94h and 96h. slotInSetup() works that out afresh for each access, and adapterIn() turns
 * its -1 into a null pointer, which reads as a floating bus and swallows writes.
 */
#include "machine/cards/micro_channel.h"

#include "machine/cards/extension_registers.h"

namespace vpc {
namespace {

constexpr uint16_t kSystemBoardSetupPort = 0x94;
constexpr uint16_t kAdapterSetupPort = 0x96;
constexpr uint8_t kVideoSetupOff = 0x20;   // 94h bit 5: clear = video in setup
constexpr uint8_t kAdapterSetupOn = 0x08;  // 96h bit 3
constexpr uint8_t kSlotField = 0x07;

}  // namespace

void MicroChannel::plug(int slot, PosAdapter* adapter) {
  // Holds a plain pointer without owning it, so the adapter must outlive its use here. A slot
  // outside 0-8 is ignored.
  if (slot >= 0 && slot <= kLastSlot) slots_[size_t(slot)] = adapter;
}

PosAdapter* MicroChannel::adapterIn(int slot) const {
  return slot >= 0 && slot <= kLastSlot ? slots_[size_t(slot)] : nullptr;
}

std::vector<uint16_t> MicroChannel::Ports() {
  std::vector<uint16_t> ports = {kSystemBoardSetupPort, kAdapterSetupPort};
  for (uint16_t port = kPosBase; port < kPosBase + 8; ++port) ports.push_back(port);
  return ports;
}

int MicroChannel::slotInSetup() const {
  // The system board's video wins when both ports ask for setup.
  if (!(system_board_setup_ & kVideoSetupOff)) return kSystemBoardVideo;
  // A value of 0Bh selects slot 4.
  if (adapter_setup_ & kAdapterSetupOn) return (adapter_setup_ & kSlotField) + 1;
  return -1;
}

uint8_t MicroChannel::readPort(uint16_t port) const {
  if (port == kSystemBoardSetupPort) return system_board_setup_;
  if (port == kAdapterSetupPort) return adapter_setup_;
  const PosAdapter* adapter = adapterIn(slotInSetup());
  if (adapter == nullptr) return kFloatingBus;
  switch (port - kPosBase) {
    case 0: return uint8_t(adapter->posId());
    case 1: return uint8_t(adapter->posId() >> 8);
    case 2:
    case 3:
    case 4:
    case 5: return adapter->pos(port - kPosBase);
    default: return kFloatingBus;  // subaddress extension: not on these adapters
  }
}

void MicroChannel::writePort(uint16_t port, uint8_t value) {
  if (port == kSystemBoardSetupPort) {
    system_board_setup_ = value;
    return;
  }
  if (port == kAdapterSetupPort) {
    adapter_setup_ = value;
    return;
  }
  PosAdapter* adapter = adapterIn(slotInSetup());
  const int number = port - kPosBase;
  // The ID and the last two ports ignore writes.
  if (adapter != nullptr && number >= 2 && number <= 5) adapter->setPos(number, value);
}

bool MicroChannel::enterSetup(int slot) {
  if (slot < 1 || slot > kLastSlot) return false;
  // Slot 3 gives 0Ah. Port 94h is left alone, so video setup there still takes priority.
  adapter_setup_ = uint8_t(kAdapterSetupOn | (slot - 1));
  return true;
}

bool MicroChannel::leaveSetup(int slot) {
  if (slot < 1 || slot > kLastSlot) return false;
  // Ends setup for whichever slot was selected, not just the one named.
  adapter_setup_ = 0x00;
  return true;
}

void MicroChannel::reset() {
  // Bit 5 set means video is out of setup; plugged adapters stay in place.
  system_board_setup_ = 0xFF;
  adapter_setup_ = 0x00;
}

}  // namespace vpc
