/*
 * Keeps one block of guest memory and fills fixed areas of it with strings, a mode list and a
 * table of callback code. The constructor reserves the block through `StubArea`; `writeInfo` and
 * `writeProtectedModeTable` then write to separate areas, so they can be called in either order
 * and repeatedly. The write helpers take offsets from the start of the block, while the pointers
 * and locations handed out add `base_` to become offsets in the BIOS segment.
 */
#include "machine/vesa/bios_data.h"

#include <algorithm>
#include <array>
#include <string>

#include "machine/cpu/callbacks.h"
#include "machine/vesa/info_blocks.h"
#include "machine/vesa/vesa_modes.h"

namespace vpc {
namespace {

// Layout of the block, as offsets from its start.
constexpr uint16_t kTableOffset = 0x000;
constexpr uint16_t kTableCapacity = 0x080;
// Includes the terminating zero, so a string keeps at most 127 characters.
constexpr uint16_t kStringCapacity = 0x080;
constexpr uint16_t kOemStringOffset = 0x080;
constexpr uint16_t kVendorOffset = 0x100;
constexpr uint16_t kProductOffset = 0x180;
constexpr uint16_t kRevisionOffset = 0x200;
constexpr uint16_t kModeListOffset = 0x280;
// Room for far more modes than any BIOS had, and for a list without terminator to run on
// past the 256 entries a caller may copy.
constexpr uint16_t kModeListCapacity = 0x400;
constexpr uint16_t kBlockBytes = kModeListOffset + kModeListCapacity;

constexpr uint16_t kListEnd = 0xFFFF;
constexpr uint8_t kNearReturn = 0xC3;
// What follows a list without terminator: ROM text, which never holds an FFFFh word.
constexpr char kRunOnFiller[] = "Copyright Virtual PC SVGA BIOS ";

}  // namespace

std::vector<uint16_t> ListedModes(const VesaPersonality& personality, uint32_t vram_bytes) {
  std::vector<uint16_t> listed;
  for (const VesaModeEntry& entry : personality.modes) {
    const VesaModeDefinition* mode = FindVesaMode(entry.number);
    // A mode that needs exactly `vram_bytes` still fits. Numbers without a definition are skipped.
    if (mode != nullptr && mode->display_bytes <= vram_bytes) listed.push_back(entry.number);
  }
  return listed;
}

VesaBiosData::VesaBiosData(AddressSpace& memory, StubArea& stubs) : memory_(memory) {
  // The zeros only claim the room; the contents follow with the first write call.
  const std::array<uint8_t, kBlockBytes> reserved{};
  base_ = stubs.place(reserved);
}

void VesaBiosData::writeByte(uint16_t offset, uint8_t value) {
  memory_.writeByte(RealModeLinear(kBiosSegment, uint32_t{base_} + offset), value);
}

void VesaBiosData::writeWord(uint16_t offset, uint16_t value) {
  writeByte(offset, uint8_t(value));
  writeByte(uint16_t(offset + 1), uint8_t(value >> 8));
}

// `capacity` must be at least 1, since the unsigned `capacity - 1u` would wrap at 0. Returns the
// offset within the segment, ready for a far pointer.
uint16_t VesaBiosData::writeString(uint16_t offset, uint16_t capacity, const std::string& text) {
  // Cut to the room there is, always terminated.
  const size_t length = std::min<size_t>(text.size(), capacity - 1u);
  for (size_t at = 0; at < length; ++at) writeByte(uint16_t(offset + at), uint8_t(text[at]));
  writeByte(uint16_t(offset + length), 0);
  return uint16_t(base_ + offset);
}

VesaBiosData::InfoPointers VesaBiosData::writeInfo(const VesaPersonality& personality,
                                                   uint32_t vram_bytes) {
  InfoPointers pointers;
  const auto far = [](uint16_t offset) { return FarPointer(kBiosSegment, offset); };
  pointers.oem_string = far(writeString(kOemStringOffset, kStringCapacity, personality.oem_string));
  pointers.vendor_name = far(writeString(kVendorOffset, kStringCapacity, personality.vendor_name));
  pointers.product_name =
      far(writeString(kProductOffset, kStringCapacity, personality.product_name));
  pointers.product_revision =
      far(writeString(kRevisionOffset, kStringCapacity, personality.product_revision));

  const std::vector<uint16_t> modes = ListedModes(personality, vram_bytes);
  const uint16_t capacity_words = kModeListCapacity / 2;
  uint16_t word = 0;
  // Stops one word short of the 512 in the area, so at most 511 modes are written and the
  // terminator always has a place.
  for (; word < modes.size() && word + 1u < capacity_words; ++word) {
    writeWord(uint16_t(kModeListOffset + word * 2), modes[word]);
  }
  if (!personality.faults.mode_list_unterminated) {
    writeWord(uint16_t(kModeListOffset + word * 2), kListEnd);
  } else {
    // Filling to the end of the area also overwrites a terminator left by an earlier call. The
    // index leaves out the literal's closing zero, so the text repeats without a gap.
    for (uint16_t at = uint16_t(word * 2); at < kModeListCapacity; ++at) {
      writeByte(uint16_t(kModeListOffset + at),
                uint8_t(kRunOnFiller[at % (sizeof kRunOnFiller - 1)]));
    }
  }
  pointers.mode_list = far(uint16_t(base_ + kModeListOffset));
  return pointers;
}

VesaBiosData::TableLocation VesaBiosData::writeProtectedModeTable(
    const ProtectedModeEntries& entries, std::span<const uint16_t> ports) {
  constexpr uint16_t kEntryBytes = kCallbackSize + 1;
  // The code begins after the four header words: three callback offsets and the offset of the port
  // list.
  constexpr uint16_t kFirstCode = 8;
  const std::array<uint16_t, 3> callbacks = {entries.set_window, entries.set_display_start,
                                             entries.set_palette};
  uint16_t at = kFirstCode;
  for (size_t entry = 0; entry < callbacks.size(); ++entry) {
    // `at` can serve as an offset from the table's start because `kTableOffset` is 0.
    writeWord(uint16_t(kTableOffset + entry * 2), at);
    const auto code = EncodeCallback(callbacks[entry]);
    for (uint8_t byte : code) writeByte(at++, byte);
    writeByte(at++, kNearReturn);
  }
  static_assert(kFirstCode + 3 * kEntryBytes <= kTableCapacity);
  // `at` is now just past the last RET, which is where the port list begins.
  writeWord(kTableOffset + 6, at);
  // Ports that do not fit are dropped; the two list ends always fit.
  const size_t room = (kTableCapacity - at) / 2 - 2;
  for (size_t index = 0; index < ports.size() && index < room; ++index, at += 2)
    writeWord(at, ports[index]);
  writeWord(at, kListEnd);
  writeWord(uint16_t(at + 2), kListEnd);
  // Counts both list ends into the length returned, so a caller that copies the table gets them
  // too.
  at += 4;
  return {kBiosSegment, uint16_t(base_ + kTableOffset), uint16_t(at - kTableOffset)};
}

}  // namespace vpc
