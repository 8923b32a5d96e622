// The devices of a VirtualPc, in the order they are built (each may use those before it).
// Private to virtual_pc*.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "machine/bios/adapter_setup_bios.h"
#include "machine/bios/keyboard_bios.h"
#include "machine/bios/system_bios.h"
#include "machine/bios/video_bios.h"
#include "machine/cards/catalogue.h"
#include "machine/clock.h"
#include "machine/cpu/callbacks.h"
#include "machine/cpu/real_mode_cpu.h"
#include "machine/cpu/stub_area.h"
#include "machine/dos/dos_services.h"
#include "machine/dpmi/descriptor_table.h"
#include "machine/dpmi/dpmi_host.h"
#include "machine/dpmi/extender.h"
#include "machine/dpmi/host_code.h"
#include "machine/input/keyboard.h"
#include "machine/input/mouse_driver.h"
#include "machine/input/mouse_services.h"
#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "machine/port_bus.h"
#include "machine/timer/pic.h"
#include "machine/timer/pit.h"
#include "machine/vesa/vesa_bios.h"
#include "machine/vga/vga_core.h"
#include "machine/virtual_pc.h"

namespace vpc {

struct VirtualPc::Devices {
  // The BIOS stubs fill F000:1000h up to the model byte and the reset vector.
  static constexpr uint16_t kStubAreaFirst = 0x1000;
  static constexpr uint16_t kStubAreaEnd = 0xFFF0;

  Devices(VirtualPc& pc, const CardEntry& card_entry, uint32_t vram_size_kb, ClockMode clock_mode,
          std::unique_ptr<Card> made_card);

  const CardEntry& entry;
  uint32_t vram_kb;
  Clock clock;
  PortBus bus;
  std::unique_ptr<Card> card;
  VideoMemory vram;
  AddressSpace memory;
  VgaCore vga;
  Pic pic;
  Pit pit;
  Keyboard keyboard;
  CallbackRegistry callbacks;
  StubArea stubs;
  RealModeCpu real_mode;
  DescriptorTable descriptors;
  HostCode host_code;
  ProtectedModeVectors pm_vectors;
  DpmiHost dpmi;
  Extender extender;
  VideoBios video_bios;
  SystemBios system_bios;
  KeyboardBios keyboard_bios;
  MouseServices mouse;
  MouseDriver mouse_driver;
  DosServices dos;
  // Only on a card whose BIOS has the VESA extension (Card::vesaPersonality).
  std::unique_ptr<VesaBios> vesa_bios;
  // Only on a Micro Channel machine (Card::microChannel): int 15h C400h-C402h.
  std::unique_ptr<AdapterSetupBios> adapter_setup;

  MachineHost* host = nullptr;
  bool interrupt_flag = true;
  int delivery_depth = 0;
};

}  // namespace vpc
