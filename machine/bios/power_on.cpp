/*
 * Brings the machine to the state a program expects at its start. It clears low memory, places
 * interrupt stubs in the BIOS segment and points the vectors at them, then fills in the BIOS data
 * area, resets the devices and sets the text mode. A service's stub leads through a registered
 * callback to the handle method of the matching service object. The steps build on each other, so
 * their order matters.
 */
#include "machine/bios/power_on.h"

#include <array>

#include "machine/bios/bios_data_area.h"
#include "machine/bios/keyboard_bios.h"
#include "machine/bios/system_bios.h"
#include "machine/bios/video_bios.h"
#include "machine/cpu/callbacks.h"
#include "machine/cpu/real_mode_cpu.h"
#include "machine/cpu/stub_area.h"
#include "machine/dos/dos_services.h"
#include "machine/input/keyboard.h"
#include "machine/input/mouse_services.h"
#include "machine/memory/address_space.h"
#include "machine/timer/pic.h"
#include "machine/timer/pit.h"
#include "machine/virtual_pc.h"

namespace vpc {
namespace {

constexpr uint8_t kIret = 0xCF;
constexpr uint8_t kInt = 0xCD;
constexpr uint8_t kUserTimerVector = 0x1C;
constexpr uint32_t kModelByte = 0xFFFFE;
constexpr uint8_t kModelAt = 0xFC;
// Equipment: bit 1 coprocessor, bits 4-5 = 10b initial video mode 80x25 colour.
constexpr uint16_t kEquipment = 0x0022;
constexpr uint16_t kConventionalKb = 640;
// 488h: feature bits and switches of a VGA with a colour display; 489h: VGA active,
// 400 scan lines in text modes, default palette loading on.
constexpr uint8_t kVideoSwitches = 0xF9;
constexpr uint8_t kVgaOptions = 0x11;

void SetVector(AddressSpace& memory, uint8_t vector, uint16_t offset) {
  memory.writeWord(uint32_t{vector} * 4, offset);
  memory.writeWord(uint32_t{vector} * 4 + 2, kBiosSegment);
}

template <typename Service>
void InstallService(VirtualPc& pc, uint8_t vector, Service& service) {
  // The callback keeps a reference to the service, so the service must live as long as the
  // callback can be called.
  const uint16_t callback = pc.callbacks().add([&service](CpuContext& cpu) { service.handle(cpu); },
                                               CallbackReturn::interrupt_frame);
  SetVector(pc.memory(), vector, pc.biosStubs().placeInterruptService(callback));
}

// The stub is eleven bytes: four for the tick callback, two for INT 1Ch, four for the end of
// interrupt callback and one for IRET. Both callbacks must come back to the stub and not leave
// through the interrupt frame, or the bytes after them would not run.
void InstallTimer(VirtualPc& pc) {
  SystemBios& bios = pc.systemBios();
  const auto tick = EncodeCallback(
      pc.callbacks().add([&bios](CpuContext&) { bios.timerTick(); }, CallbackReturn::registers));
  const auto eoi = EncodeCallback(pc.callbacks().add(
      [&bios](CpuContext&) { bios.timerEndOfInterrupt(); }, CallbackReturn::registers));
  const std::array<uint8_t, 11> code = {tick[0], tick[1], tick[2], tick[3], kInt, kUserTimerVector,
                                        eoi[0],  eoi[1],  eoi[2],  eoi[3],  kIret};
  SetVector(pc.memory(), 0x08, pc.biosStubs().place(code));
}

void ClearLowMemory(AddressSpace& memory) {
  // The vector table, the BIOS data area and the DOS communication area.
  for (uint32_t linear = 0; linear < 0x600; ++linear) memory.writeByte(linear, 0);
}

void WriteBiosData(AddressSpace& memory) {
  memory.writeWord(bda::kEquipment, kEquipment);
  memory.writeWord(bda::kMemorySizeKb, kConventionalKb);
  memory.writeByte(bda::kVideoSwitches, kVideoSwitches);
  memory.writeByte(bda::kVgaOptions, kVgaOptions);
}

}  // namespace

void PowerOn(VirtualPc& pc) {
  AddressSpace& memory = pc.memory();
  // Comes first, since it would wipe the vectors and BIOS data written below.
  ClearLowMemory(memory);
  pc.realModeCpu().install(pc.biosStubs());
  const std::array<uint8_t, 1> iret = {kIret};
  const uint16_t unserved = pc.biosStubs().place(iret);
  // Every vector gets the shared IRET before the services are installed; run later, this loop
  // would overwrite their vectors.
  for (int vector = 0; vector < 256; ++vector)
    SetVector(memory, static_cast<uint8_t>(vector), unserved);
  InstallTimer(pc);
  InstallService(pc, 0x10, pc.videoBios());
  InstallService(pc, 0x15, pc.systemBios());
  InstallService(pc, 0x16, pc.keyboardBios());
  InstallService(pc, 0x21, pc.dos());
  InstallService(pc, 0x33, pc.mouseServices());
  memory.writeByte(kModelByte, kModelAt);

  WriteBiosData(memory);
  pc.keyboard().reset();
  pc.pic().reset();
  pc.pit().reset();
  pc.dos().reset();
  // Must follow the vector loop and WriteBiosData: setMode points vectors 1Fh and 43h at the ROM's
  // character sets, and reads 489h to decide whether to load the default palette. The 11h written
  // there has bit 3 clear, so the palette is loaded.
  pc.videoBios().setMode(0x03);
}

}  // namespace vpc
