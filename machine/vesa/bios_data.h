// The VESA BIOS's data in the system BIOS segment F000h, where real-mode far pointers
// reach it: the OEM strings and the mode list the 4F00h block points at, and the
// protected-mode table that 4F0Ah hands out. The block is reserved once; its contents are
// written afresh from the card's personality whenever they are handed out, so a test that
// edits the personality sees its answers at once.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "machine/cards/vesa_personality.h"
#include "machine/cpu/stub_area.h"
#include "machine/memory/address_space.h"

namespace vpc {

// The modes of the personality the BIOS hands out: those it has a definition for and
// whose screen fits `vram_bytes`, in the personality's order.
std::vector<uint16_t> ListedModes(const VesaPersonality& personality, uint32_t vram_bytes);

class VesaBiosData {
 public:
  // Far pointers (segment in the high word) to what `writeInfo` placed.
  struct InfoPointers {
    uint32_t oem_string = 0;
    uint32_t vendor_name = 0;
    uint32_t product_name = 0;
    uint32_t product_revision = 0;
    uint32_t mode_list = 0;
  };
  // The three callbacks of the protected-mode table, each placed as the callback
  // instruction followed by a near RET.
  struct ProtectedModeEntries {
    uint16_t set_window = 0;
    uint16_t set_display_start = 0;
    uint16_t set_palette = 0;
  };
  struct TableLocation {
    uint16_t segment = 0;
    uint16_t offset = 0;
    uint16_t length_bytes = 0;
  };

  VesaBiosData(AddressSpace& memory, StubArea& stubs);

  InfoPointers writeInfo(const VesaPersonality& personality, uint32_t vram_bytes);
  // Words 0-2: offsets of the set-window, set-display-start and set-palette code from the
  // table's start; word 3: offset of the port list (`ports`, FFFFh) followed by the empty
  // memory list (FFFFh).
  TableLocation writeProtectedModeTable(const ProtectedModeEntries& entries,
                                        std::span<const uint16_t> ports);

 private:
  uint16_t writeString(uint16_t offset, uint16_t capacity, const std::string& text);
  void writeByte(uint16_t offset, uint8_t value);
  void writeWord(uint16_t offset, uint16_t value);

  AddressSpace& memory_;
  uint16_t base_ = 0;
};

}  // namespace vpc
