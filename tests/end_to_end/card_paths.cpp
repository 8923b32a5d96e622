/*
 * Predicts how the test program will end on a card without running that program. It builds a
 * machine with the card, lets the library's own detection run on it and keeps the resulting chip
 * identity, then checks the mode against the card's VESA mode list and its memory. The first check
 * that fails decides the path and the reason. The library state is global, so it is reset before
 * and after detection.
 */
#include "end_to_end/card_paths.h"

#include <algorithm>
#include <memory>

#include "end_to_end/in_process_run.h"
#include "machine/cards/card.h"
#include "machine/vesa/vesa_modes.h"
#include "machine/virtual_pc.h"
#include "svga/chips/chip_identity.h"
#include "svga/modes/library_state.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/detect_chipset.h"
#include "svga/platform/machine.h"

namespace end_to_end {

CardExpectation ExpectedPath(const vpc::CardEntry& card, uint16_t mode) {
  CardExpectation expectation;
  expectation.vram_kb = card.default_vram_kb;
  svga::ResetLibraryState();
  vpc::MachineConfig config;
  config.card = std::string(card.name);
  std::string error;
  std::unique_ptr<vpc::VirtualPc> pc = vpc::VirtualPc::Create(config, error);
  if (!pc) {
    expectation.why = "the machine could not be built: " + error;
    return expectation;
  }
  svga::AttachMachine(pc.get());
  svga::DetectChipset();
  const svga::ChipIdentity chip = svga::chip_identity;
  // Detach before pc is destroyed on return, or the library would keep a dangling pointer. The
  // identity was copied above, so the reset cannot clear it.
  svga::AttachMachine(nullptr);
  svga::ResetLibraryState();

  const bool usable_family = chip.ChipFamily != svga::kFamilyXga &&
                             chip.ChipFamily != svga::kFamilyXbe &&
                             chip.ChipFamily != svga::kFamilyIit;
  if (chip.chipSetup == nullptr || !usable_family) {
    expectation.why = "detection leaves no chip set-up routine that switches banks";
    return expectation;
  }
  const vpc::VesaPersonality* vesa = pc->card().vesaPersonality();
  const vpc::VesaModeDefinition* definition = vpc::FindVesaMode(mode);
  const bool listed = vesa != nullptr && std::any_of(vesa->modes.begin(), vesa->modes.end(),
                                                     [&](const vpc::VesaModeEntry& entry) {
                                                       return entry.number == mode;
                                                     });
  if (!listed || definition == nullptr) {
    expectation.path = ProgramPath::mode_refused;
    expectation.why = "the card's VESA BIOS has no such mode";
    return expectation;
  }
  // An exact fit passes. A mode of 307200 bytes is refused with 256 KB (262144) and accepted with
  // 512 KB.
  if (uint64_t(definition->display_bytes) > uint64_t(card.default_vram_kb) * 1024) {
    expectation.path = ProgramPath::mode_refused;
    expectation.why = "the mode needs more than the card's video memory";
    return expectation;
  }
  expectation.path = ProgramPath::graphics;
  expectation.why = "chip routines and the mode are there";
  return expectation;
}

}  // namespace end_to_end
