// Chip detection over ports that answer from the input (fuzz/register_bus.h): DetectChipset
// never crashes or waits without end, reports 0 or 1 with a family name only on 1, and
// leaves every register it wrote as it found it, but for the named leftovers: the Cirrus
// Logic 54xx unlock key in SR06, the S3 register unlock in CR38, the ATI mach64 GR50/GR51
// port window, the Chips & Technologies XR enable (103h bit 7), the Western Digital
// flat-panel unlock in CR34 and the high nibble of SR10 that a rejecting Weitek probe
// clears (wherever the unit's index bits let those writes land).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/register_bus.h"
#include "machine/virtual_pc.h"
#include "svga/chips/chip_identity.h"
#include "svga/chips/detect_chipset.h"
#include "svga/modes/library_state.h"

namespace {

// The value a leftover register may hold: what the probe's write leaves of it.
bool LeftAsTheProbeSetsIt(const fuzzing::BusRegister& r) {
  const std::string& name = r.last_written_as;
  const auto after_write = [&](uint8_t written) {
    return uint8_t((r.before & ~r.writable) | (written & r.writable));
  };
  if (name == "SR06") return r.value == after_write(0x12);
  if (name == "CR38") return r.value == after_write(0x48);
  if (name == "GR50") return r.value == after_write(0xCE);  // ATI mach64 port window
  if (name == "GR51") return r.value == after_write(0x81);
  if (name == "SR10") return r.value == after_write(r.before & 0x0F);  // Weitek rejection
  if (name == "port 103") return r.value == after_write(uint8_t(r.before | 0x80));
  // Unlocked, or locked again (00h) when the panel status asks for it.
  if (name == "CR34") return r.value == after_write(0xA6) || r.value == after_write(0x00);
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The machine behind the ports is made once: detection changes none of its state.
  static const std::unique_ptr<vpc::VirtualPc> pc = [] {
    std::string error;
    vpc::MachineConfig config;
    config.card = "vga";
    std::unique_ptr<vpc::VirtualPc> made = vpc::VirtualPc::Create(config, error);
    if (!made) std::abort();
    return made;
  }();
  svga::ResetLibraryState();
  fuzzing::RegisterBus bus(*pc, {data, size});
  svga::AttachMachine(&bus);
  const int found = svga::DetectChipset();
  if (found != 0 && found != 1) std::abort();
  if ((found == 1) != (svga::chip_identity.ChipFamilyName[0] != '\0')) std::abort();
  for (const auto& [name, r] : bus.registers()) {
    if (!r.written || r.value == r.before || LeftAsTheProbeSetsIt(r)) continue;
    std::fprintf(stderr, "%s was %02X, left %02X (writable bits %02X)\n", name.c_str(), r.before,
                 r.value, r.writable);
    std::abort();
  }
  svga::AttachMachine(nullptr);
  svga::ResetLibraryState();
  return 0;
}
