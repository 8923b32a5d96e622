/*
 * Decodes a byte stream into a VesaPersonality and judges whether its window answers agree with
 * the generic chip. The fields are taken in a fixed order from one shared reader, and some take a
 * varying number of bytes, so moving or adding a read changes what the bytes after it mean.
 * ChipFollows reads no bytes; it looks only at the finished window layout.
 */
#include "machine/cards/bytes_personality.h"

#include <array>

namespace vpc {
namespace {

constexpr std::array<uint16_t, 5> kVersions = {0x0102, 0x0200, 0x0100, 0x0300, 0x0000};
// The modes the BIOS can set, the two VGA modes, and numbers it has no definition for.
constexpr std::array<uint16_t, 12> kModeNumbers = {0x100, 0x101, 0x103, 0x105, 0x107, 0x013,
                                                   0x003, 0x102, 0x104, 0x106, 0x110, 0xFFFF};
constexpr std::array<uint16_t, 8> kGranularities = {64, 4, 16, 0, 1, 32, 128, 3};
constexpr std::array<uint16_t, 6> kSizes = {64, 32, 16, 4, 0, 128};
constexpr std::array<uint16_t, 5> kSegments = {0xA000, 0xB000, 0x0000, 0xA800, 0xF000};
constexpr std::array<uint16_t, 6> kPorts = {0x2D0, 0x2D1, 0x3D4, 0x3D5, 0x3C4, 0x3CE};

constexpr uint8_t kLinearFramebuffer = 0x01;
constexpr uint8_t kProtectedMode = 0x02;
constexpr uint8_t kUnterminatedList = 0x04;
constexpr uint8_t kUncheckedWidth = 0x08;
constexpr uint8_t kCapabilitiesShift = 4;

// The count byte is reduced modulo the cap plus one, so the cap itself can occur: 24 gives 24
// modes and 25 gives none.
constexpr size_t kMostModes = 24;
constexpr size_t kMostPorts = 40;

}  // namespace

VesaPersonality PersonalityFromBytes(ByteReader& reader) {
  VesaPersonality personality;
  personality.version = reader.choice(kVersions);
  const uint8_t switches = reader.byte();
  personality.linear_framebuffer = switches & kLinearFramebuffer;
  personality.protected_mode_interface = switches & kProtectedMode;
  personality.faults.mode_list_unterminated = switches & kUnterminatedList;
  personality.faults.logical_width_unchecked = switches & kUncheckedWidth;
  // The upper four bits of the switch byte are the capabilities. A5h gives capabilities 0Ah, with
  // the linear framebuffer and the unterminated list on.
  personality.capabilities = switches >> kCapabilitiesShift;
  personality.oem_string = "Fuzzed VESA BIOS";
  personality.vendor_name = "Fuzz";
  personality.product_name = "Any answers";
  personality.product_revision = "0";

  VesaWindowLayout& windows = personality.windows;
  windows.a_attributes = reader.byte();
  windows.b_attributes = reader.byte();
  windows.granularity_kb = reader.choice(kGranularities);
  windows.size_kb = reader.choice(kSizes);
  windows.a_segment = reader.choice(kSegments);
  windows.b_segment = reader.choice(kSegments);

  const size_t modes = reader.byte() % (kMostModes + 1);
  for (size_t index = 0; index < modes; ++index) {
    // Selector 12 is one past the twelve numbers, so it takes a raw word from the next two bytes.
    const uint16_t number = reader.choice(kModeNumbers);
    personality.modes.push_back({number, reader.byte()});
  }
  // Without the protected-mode interface the count byte is not consumed at all.
  const size_t ports = personality.protected_mode_interface ? reader.byte() % (kMostPorts + 1) : 0;
  for (size_t index = 0; index < ports; ++index) {
    personality.protected_mode_ports.push_back(reader.choice(kPorts));
  }
  return personality;
}

bool ChipFollows(const VesaWindowLayout& windows) {
  const uint16_t granularity = windows.granularity_kb;
  if (granularity != 4 && granularity != 16 && granularity != 64) return false;
  if (windows.size_kb == 0 || windows.size_kb > 64) return false;
  // A segment counts only while its window exists; an absent window may name any address.
  if ((windows.a_attributes & kWindowExists) && windows.a_segment != 0xA000 &&
      windows.a_segment != 0xB000) {
    return false;
  }
  if ((windows.b_attributes & kWindowExists) && windows.b_segment != 0xA000 &&
      windows.b_segment != 0xB000) {
    return false;
  }
  // Where both windows sit at one address the chip gives window B every access it is
  // enabled for: only a B that just reads beside a read/write A (reads through B, writes
  // through A) leaves A the accesses the attributes promise it.
  const bool a_exists = windows.a_attributes & kWindowExists;
  const bool b_exists = windows.b_attributes & kWindowExists;
  if (a_exists && b_exists && windows.a_segment == windows.b_segment) {
    const uint8_t access = kWindowReadable | kWindowWritable;
    const uint8_t a = windows.a_attributes & access;
    const uint8_t b = windows.b_attributes & access;
    // A shared access fails unless A has both and B only reads. A write-only A beside a read-only
    // B shares none and passes.
    if ((a & b) != 0 && !(a == access && b == kWindowReadable)) return false;
  }
  return true;
}

}  // namespace vpc
