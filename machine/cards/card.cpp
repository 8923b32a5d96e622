#include "machine/cards/card.h"

#include "machine/vga/vga_core.h"
#include "machine/vga/vga_registers.h"

namespace vpc {

std::vector<VesaModeEntry> Card::vendorModes() const {
  std::vector<VesaModeEntry> modes;
  const VesaPersonality* bios = vesaPersonality();
  if (bios == nullptr) return modes;
  for (const VesaModeEntry& entry : bios->modes) {
    if (entry.number >= 0x100) modes.push_back(entry);
  }
  return modes;
}

uint8_t Card::indexMask(VgaUnit unit) const {
  // The index bits a plain VGA decodes; higher bits are dropped, so index 10h of the
  // sequencer is SR00 again.
  switch (unit) {
    case VgaUnit::sequencer: return 0x07;
    case VgaUnit::graphics: return 0x0F;
    case VgaUnit::crtc: return 0x1F;
    case VgaUnit::attribute: return 0x1F;
  }
  return 0x00;
}

void Card::windowMap(const VgaCore& core, WindowMap& map) const {
  // Misc Output bit 1 clear: the VGA does not answer memory cycles at all.
  if (!(core.miscOutput() & vga::kRamEnable)) return;
  const uint32_t size = core.videoMemorySize();
  if (size == 0) return;
  struct Window {
    uint32_t linear;
    uint32_t length;
  };
  // GR06 bits 2-3, the memory map select.
  static constexpr Window kWindows[4] = {
      {0xA0000, 0x20000}, {0xA0000, 0x10000}, {0xB0000, 0x8000}, {0xB8000, 0x8000}};
  const Window& window = kWindows[(core.reg(VgaUnit::graphics, vga::kGrMiscellaneous) >> 2) & 3];
  map.map(window.linear, window.length, 0, size, true, true);
}

}  // namespace vpc
