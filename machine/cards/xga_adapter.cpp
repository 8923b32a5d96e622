/*
 * Models an XGA adapter's registers and keeps the list of adapters for a card. POS 2 is the root
 * of the addressing: enable, instance and ROM position are decoded from it at each use, so setPos
 * moves the ports and the coprocessor area at once. The register file takes two steps, the index
 * through io+10, then the data through io+11. Interrupt status is computed from the clock and the
 * time of the last clear. attach resets again because the constructor's reset has no memory to
 * write the ROM to.
 */
#include "machine/cards/xga_adapter.h"

#include "machine/cards/video_rom.h"
#include "machine/clock.h"
#include "machine/memory/address_space.h"

namespace vpc {
namespace {

constexpr uint8_t kOperatingMode = 0x0;
constexpr uint8_t kInterruptStatus = 0x5;
constexpr uint8_t kIndex = 0xA;
constexpr uint8_t kData = 0xB;

constexpr uint8_t kMonitorId = 0x52;
constexpr uint8_t kPaletteIndexLow = 0x60;
constexpr uint8_t kPaletteIndexHigh = 0x61;
constexpr uint8_t kPaletteData = 0x65;

constexpr uint8_t kVgaMode = 0x01;
constexpr uint8_t kRegisterPaletteMask = 0x64;

// The display's frame: 60 Hz, of which the first twentieth is blanking.
constexpr uint64_t kFrameTicks = kPitHz / 60;
constexpr uint64_t kBlankingTicks = kFrameTicks / 20;

// Frames whose event (`offset` ticks into the frame) lie at or before `ticks`.
uint64_t EventsUpTo(uint64_t ticks, uint64_t offset) {
  // The + 1 counts the event of the first frame: with offset 994, tick 993 gives 0, tick 994 gives
  // 1 and tick 20880 gives 2.
  return ticks < offset ? 0 : (ticks - offset) / kFrameTicks + 1;
}

}  // namespace

XgaAdapter::XgaAdapter(const XgaAdapterConfig& config) : config_(config) { reset(); }

void XgaAdapter::attach(AddressSpace& memory, const Clock& clock) {
  memory_ = &memory;
  clock_ = &clock;
  reset();
}

void XgaAdapter::reset() {
  // Enabled, instance 6 and ROM index 6 give 01h | 0Ch | 60h = 6Dh. This must be set before the
  // ROM is written below, because romBase() reads it.
  pos_[0] =
      uint8_t((config_.enabled ? 1 : 0) | (config_.instance & 7) << 1 | config_.rom_index << 4);
  pos_[1] = 0x00;
  pos_[2] = uint8_t(config_.aperture_bits & 0xFE);
  pos_[3] = 0x00;
  io_.fill(0);
  io_[kOperatingMode] = kVgaMode;
  registers_.fill(0);
  registers_[kMonitorId] = config_.monitor_id & 0x0F;
  registers_[kRegisterPaletteMask] = 0xFF;
  palette_component_ = 0;
  status_cleared_at_ = {};
  // The adapter ROM in its 8 KB below the coprocessor area (which starts out zero).
  // Only above the video BIOS ROM, in the adapter ROM space up to E0000h.
  if (memory_ != nullptr && romBase() >= kRomBase + kRomMaxSize &&
      romBase() + kRomBytes <= 0xE0000) {
    const std::vector<uint8_t> rom = BuildVideoRom(
        {{0x0080, config_.pos_id == 0x8FDA ? "IBM XGA-2" : "IBM XGA"}}, kCoprocessorOffset);
    for (uint32_t at = 0; at < kRomBytes; ++at) {
      memory_->writeByte(romBase() + at, at < rom.size() ? rom[at] : 0x00);
    }
  }
}

uint8_t XgaAdapter::pos(int number) const {
  return number >= 2 && number <= 5 ? pos_[size_t(number - 2)] : 0xFF;
}

void XgaAdapter::setPos(int number, uint8_t value) {
  if (number >= 2 && number <= 5) pos_[size_t(number - 2)] = value;
}

uint32_t XgaAdapter::apertureBase() const {
  // Widened before the shift so that bit 7 cannot run into the sign of an int. POS 4 = 04h and
  // instance 1 give 04400000h.
  return (uint32_t(pos_[2] & 0xFE) << 24) | uint32_t(instance()) << 22;
}

uint8_t XgaAdapter::interruptStatus() {
  if (clock_ == nullptr) return io_[kInterruptStatus];
  const uint64_t now = clock_->ticks();
  const uint64_t offsets[2] = {0, kBlankingTicks};
  uint8_t status = 0;
  for (int bit = 0; bit < 2; ++bit) {
    // A bit is set when an event fell between its last clear and now. Cleared at tick 500 and read
    // at tick 1000, bit 1 is set (its count goes from 0 to 1) and bit 0 is not (1 both times).
    if (EventsUpTo(now, offsets[bit]) > EventsUpTo(status_cleared_at_[size_t(bit)], offsets[bit])) {
      status |= uint8_t(1 << bit);
    }
  }
  return status;
}

uint8_t XgaAdapter::readIo(uint16_t port) {
  // The caller must have checked decodes(): the offset indexes the 16-byte io_.
  const uint8_t offset = uint8_t(port - ioBase());
  if (offset == kInterruptStatus) return interruptStatus();
  if (offset == kData) {
    if (io_[kIndex] == kPaletteData) {
      const uint16_t entry =
          uint16_t(registers_[kPaletteIndexLow] | registers_[kPaletteIndexHigh] << 8);
      return palette_[entry & 0xFF][size_t(palette_component_)];
    }
    return registers_[io_[kIndex]];
  }
  return io_[offset];
}

void XgaAdapter::writeIo(uint16_t port, uint8_t value) {
  const uint8_t offset = uint8_t(port - ioBase());
  if (offset == kInterruptStatus) {
    // Write 1 to clear.
    const uint64_t now = clock_ != nullptr ? clock_->ticks() : 0;
    for (int bit = 0; bit < 2; ++bit) {
      if (value & (1 << bit)) status_cleared_at_[size_t(bit)] = now;
    }
    return;
  }
  if (offset == kData) return writeRegister(value);
  if (offset == kIndex && value == kPaletteData) palette_component_ = 0;
  io_[offset] = value;
}

void XgaAdapter::writeRegister(uint8_t value) {
  const uint8_t index = io_[kIndex];
  if (index == kMonitorId) {
    // Bits 0-3 come from the cable.
    registers_[index] = uint8_t((value & 0xF0) | (config_.monitor_id & 0x0F));
    return;
  }
  if (index == kPaletteData) {
    uint16_t entry = uint16_t(registers_[kPaletteIndexLow] | registers_[kPaletteIndexHigh] << 8);
    palette_[entry & 0xFF][size_t(palette_component_)] = value;
    // The third byte, blue, completes the entry and moves the index on. After entry FFh the index
    // becomes 100h, and the mask at the lookup wraps it to entry 0.
    if (++palette_component_ == 3) {
      palette_component_ = 0;
      ++entry;
      registers_[kPaletteIndexLow] = uint8_t(entry);
      registers_[kPaletteIndexHigh] = uint8_t(entry >> 8);
    }
    return;
  }
  if (index == kPaletteIndexLow || index == kPaletteIndexHigh) palette_component_ = 0;
  registers_[index] = value;
}

XgaPixelMap XgaAdapter::pixelMap() const {
  XgaPixelMap map;
  if (memory_ == nullptr) return map;
  const uint32_t base = coprocessorBase();
  map.index = memory_->readByte(base + 0x12);
  map.base = memory_->readDword(base + 0x14);
  map.width = memory_->readWord(base + 0x18);
  map.height = memory_->readWord(base + 0x1A);
  map.format = memory_->readByte(base + 0x1C);
  return map;
}

XgaAdapter& XgaAdapters::add(const XgaAdapterConfig& config) {
  adapters_.push_back(std::make_unique<XgaAdapter>(config));
  return *adapters_.back();
}

std::vector<uint16_t> XgaAdapters::Ports() {
  std::vector<uint16_t> ports;
  // The ports of all eight instances are listed, because setPos can change an adapter's instance
  // while the machine runs.
  for (uint16_t port = XgaAdapter::kIoBase; port < XgaAdapter::kIoBase + 8 * 16; ++port) {
    ports.push_back(port);
  }
  return ports;
}

bool XgaAdapters::read(uint16_t port, uint8_t& value) {
  for (auto& adapter : adapters_) {
    if (adapter->decodes(port)) {
      value = adapter->readIo(port);
      return true;
    }
  }
  return false;
}

bool XgaAdapters::write(uint16_t port, uint8_t value) {
  bool decoded = false;
  // Unlike read, which stops at the first match, a write reaches every adapter that decodes the
  // port, as when two share an instance.
  for (auto& adapter : adapters_) {
    if (!adapter->decodes(port)) continue;
    adapter->writeIo(port, value);
    decoded = true;
  }
  return decoded;
}

void XgaAdapters::attach(AddressSpace& memory, const Clock& clock) {
  for (auto& adapter : adapters_) adapter->attach(memory, clock);
}

void XgaAdapters::reset() {
  for (auto& adapter : adapters_) adapter->reset();
}

}  // namespace vpc
