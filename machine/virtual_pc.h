// The virtual PC: the devices of machine/ put together behind the library's Machine
// interface. Single-threaded: nothing here runs on its own; interrupts are delivered at
// the interrupt windows of the program's own calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "machine/clock.h"
#include "machine/host_failures.h"
#include "machine/machine_host.h"
#include "machine/render/frame.h"
#include "svga/platform/machine.h"

namespace vpc {

class AddressSpace;
class Card;
class VgaCore;
class Pit;
class Pic;
class Keyboard;
class CallbackRegistry;
class StubArea;
class RealModeCpu;
class DescriptorTable;
class DpmiHost;
class VideoBios;
class SystemBios;
class KeyboardBios;
class MouseServices;
class MouseDriver;
class DosServices;
struct CardEntry;

struct MachineConfig {
  std::string card;      // catalogue name; empty = the default card
  uint32_t vram_kb = 0;  // 0 = the card's default
  ClockMode clock = ClockMode::virtual_time;
  // Builds the card instead of the catalogue entry's own create (a card with a BIOS
  // personality made at run time, as the fuzz targets do); the entry still names it and
  // decides the video memory sizes.
  std::function<std::unique_ptr<Card>(uint32_t vram_kb)> make_card = nullptr;
};

// A key as the BIOS keyboard buffer holds it.
struct KeyStroke {
  uint8_t ascii = 0;
  uint8_t scan = 0;
};

class VirtualPc final : public svga::Machine {
 public:
  // Builds the machine and runs its power-on (BIOS data area, interrupt vectors, text mode
  // 03h). nullptr with a one-line reason in `error` for an unknown card, a video memory
  // size the card cannot have, or a host that refuses what the machine is built from
  // (shared memory, address space, mappings). Never throws.
  //
  // The interface below never throws either: a host failure met inside a call becomes the
  // call's failure result (see host_failures.h) and is counted in `hostFailures()`.
  static std::unique_ptr<VirtualPc> Create(const MachineConfig& config, std::string& error);
  ~VirtualPc() override;

  // svga::Machine
  uint8_t inByte(uint16_t port) override;
  uint16_t inWord(uint16_t port) override;
  uint32_t inDword(uint16_t port) override;
  void outByte(uint16_t port, uint8_t value) override;
  void outWord(uint16_t port, uint16_t value) override;
  void outDword(uint16_t port, uint32_t value) override;
  void softwareInterrupt(uint8_t vector, svga::CpuRegisters& regs) override;
  bool simulateRealModeInterrupt(uint8_t vector, svga::RealModeCallStruct& call) override;
  void callFar(svga::FarAddress target, svga::CpuRegisters& regs) override;
  bool callHostCode(const uint8_t* code, svga::CpuRegisters& regs) override;
  svga::FarAddress registerHostRoutine(HostRoutine routine) override;
  uint8_t* memoryBase() override;
  uint8_t* hostAddress(uint32_t linear, svga::MemoryAccess access) override;
  bool linearAddress(const void* host, uint32_t& linear) override;
  bool interruptFlag() const override;
  void setInterruptFlag(bool enabled) override;
  void interruptWindow() override;
  uint64_t clockTicks() override;
  uint16_t programCodeSelector() const override;
  uint16_t programDataSelector() const override;

  // For the launcher and frontends.
  void setHost(MachineHost* host);
  void pushKey(KeyStroke key);
  // The screen as it is now (video memory synchronised first).
  Frame renderFrame();
  const CardEntry& cardEntry() const;
  // The host failures the interface turned into failure results so far.
  const HostFailures& hostFailures() const;
  uint32_t videoMemoryKb() const;

  // Devices, for tests and for the parts of the machine that need each other.
  Clock& clock();
  AddressSpace& memory();
  VgaCore& vga();
  Card& card();
  Pit& pit();
  Pic& pic();
  Keyboard& keyboard();
  MachineHost* host() const;

  // The firmware and the extender. Tests reach the failure knobs here:
  // dpmi().arena().setLimit(paragraphs) makes DOS memory run out,
  // dpmi().locks().setBudgetPages(pages) makes page locks fail, and
  // dos().fileSearch().setCurrentDirectory(path) moves DOS's current directory.
  CallbackRegistry& callbacks();
  StubArea& biosStubs();
  RealModeCpu& realModeCpu();
  DescriptorTable& descriptors();
  DpmiHost& dpmi();
  VideoBios& videoBios();
  SystemBios& systemBios();
  KeyboardBios& keyboardBios();
  MouseServices& mouseServices();
  // The driver behind interrupt 33h; frontends and tests feed it pointer input.
  MouseDriver& mouseDriver();
  DosServices& dos();

  // The keyboard services' waiting, shared by DOS and the BIOS. `waitForKeystroke`
  // returns once the BIOS buffer holds a key: it asks the host (or, without one or when
  // the host queues nothing, queues 'q', so that no wait hangs). `pollInput` lets the
  // host take in input. Both are interrupt windows.
  void waitForKeystroke();
  void pollInput();

 private:
  VirtualPc();
  void deliverInterrupts();
  // The interface's calls without their containment, for use inside the machine: a
  // failure must end the outermost call, which knows its failure result.
  bool simulateInRealMode(uint8_t vector, svga::RealModeCallStruct& call);
  void farCall(svga::FarAddress target, svga::CpuRegisters& regs);
  void deliverMouseEvent();
  void serveInterruptEntry(uint8_t vector, svga::CpuRegisters& regs);

  struct Devices;
  std::unique_ptr<Devices> devices_;
  HostFailures failures_;
};

}  // namespace vpc
