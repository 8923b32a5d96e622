#include "fuzz/register_bus.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzing {
namespace {

// Index ports of the index/data pairs probes use: sequencer, graphics controller, CRTC at
// both addresses, the 3D6h/3B6h extension pairs, the Oak pair at 3DEh, the IIT aperture
// pair at 2168h and the 2D0h pair of the generic chip. The probe contract leaves index
// registers out, as the catalogue's contract test does.
bool IsIndexPort(uint16_t port) {
  switch (port) {
    case 0x3C4:
    case 0x3CE:
    case 0x3D4:
    case 0x3B4:
    case 0x3D6:
    case 0x3B6:
    case 0x3DE:
    case 0x2168:
    case 0x2D0: return true;
    default: return false;
  }
}

std::string Hex(const char* prefix, unsigned value) {
  char text[24];
  std::snprintf(text, sizeof text, "%s%02X", prefix, value);
  return text;
}

std::string PairName(uint16_t index_port, uint8_t index) {
  switch (index_port) {
    case 0x3C4: return Hex("SR", index);
    case 0x3CE: return Hex("GR", index);
    case 0x3D4:
    case 0x3B4: return Hex("CR", index);  // one CRTC, at either address
    default: return Hex(Hex("pair ", index_port).append(" ").c_str(), index);
  }
}

}  // namespace

uint8_t RegisterBus::nextInput() {
  // Past the end the input repeats, so status registers keep changing.
  if (input_.empty()) return 0;
  const uint8_t value = input_[at_ % input_.size()];
  ++at_;
  return value;
}

void RegisterBus::count() {
  if (++accesses_ > kMostAccesses) {
    std::fprintf(stderr, "detection still running after %llu port accesses\n",
                 static_cast<unsigned long long>(accesses_));
    std::abort();
  }
  pc_.interruptWindow();
}

BusRegister& RegisterBus::reg(const std::string& name) {
  auto found = registers_.find(name);
  if (found != registers_.end()) return found->second;
  BusRegister fresh;
  fresh.value = nextInput();
  const uint8_t kind = nextInput();
  // Mostly registers of writable bits; some all read-only, some status registers.
  fresh.status = (kind & 0x0F) == 0x0F;
  fresh.writable = fresh.status ? 0 : ((kind & 0x30) == 0x30 ? nextInput() : 0xFF);
  fresh.before = fresh.value;
  return registers_.emplace(name, fresh).first->second;
}

std::string RegisterBus::nameOf(uint16_t port, bool as_written) {
  if (port == 0x3C2) return "misc";  // written at 3C2h, read at 3CCh
  if (port == 0x3CC) return "misc";
  const uint16_t index_port = uint16_t(port - 1);
  if (IsIndexPort(index_port)) {
    const uint16_t pair = index_port == 0x3B4 ? 0x3D4 : index_port;
    return PairName(pair, as_written ? written_index_of_pair_[pair] : index_of_pair_[pair]);
  }
  return Hex("port ", port);
}

uint8_t RegisterBus::inByte(uint16_t port) {
  count();
  if (IsIndexPort(port)) {
    const uint16_t pair = port == 0x3B4 ? 0x3D4 : port;
    return index_of_pair_[pair];
  }
  BusRegister& r = reg(nameOf(port));
  return r.status ? nextInput() : r.value;
}

void RegisterBus::outByte(uint16_t port, uint8_t value) {
  count();
  if (IsIndexPort(port)) {
    const uint16_t pair = port == 0x3B4 ? 0x3D4 : port;
    // An index register keeps the bits its unit decodes, chosen once per pair.
    auto mask = index_mask_of_pair_.find(pair);
    if (mask == index_mask_of_pair_.end()) {
      static constexpr uint8_t kIndexMasks[] = {0xFF, 0x3F, 0x1F, 0x0F, 0x7F, 0xFF, 0xFF, 0x07};
      mask = index_mask_of_pair_.emplace(pair, kIndexMasks[nextInput() % 8]).first;
    }
    index_of_pair_[pair] = value & mask->second;
    written_index_of_pair_[pair] = value;
    return;
  }
  if (port == 0x3CC) return;  // misc output reads here, writes at 3C2h
  BusRegister& r = reg(nameOf(port));
  if (r.status) return;
  r.written = true;
  r.last_written_as = nameOf(port, true);
  r.value = uint8_t((r.value & ~r.writable) | (value & r.writable));
}

uint16_t RegisterBus::inWord(uint16_t port) {
  const uint8_t low = inByte(port);
  return uint16_t(low | inByte(uint16_t(port + 1)) << 8);
}

uint32_t RegisterBus::inDword(uint16_t port) {
  const uint16_t low = inWord(port);
  return low | uint32_t(inWord(uint16_t(port + 2))) << 16;
}

void RegisterBus::outWord(uint16_t port, uint16_t value) {
  outByte(port, uint8_t(value));
  outByte(uint16_t(port + 1), uint8_t(value >> 8));
}

void RegisterBus::outDword(uint16_t port, uint32_t value) {
  outWord(port, uint16_t(value));
  outWord(uint16_t(port + 2), uint16_t(value >> 16));
}

}  // namespace fuzzing
