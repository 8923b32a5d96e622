// The one interface through which the library reaches the PC it runs on.
//
// Everything the library knows of the hardware and of the DOS extender underneath goes
// through platform/, and platform/ goes through this interface and nothing else. The
// in-tree implementation is the virtual PC of machine/; any other backend (another
// emulator, a bridge to a real PC) can implement it and the library runs on it unchanged.
//
// Contract for implementations:
// - Ports: byte, word and dword accesses. A word access is the byte at `port` followed by
//   the byte at `port + 1` (low byte first), as an ISA bus splits it; a dword is four bytes.
//   Every port access is an interrupt window (see below).
// - Addresses: PC linear addresses are 32-bit. The first megabyte plus 64 KB lies at one
//   host base (`memoryBase()`), so segment * 16 + offset works on host pointers. Other
//   linear ranges (a framebuffer mapped with DPMI 0800h) are reached with `hostAddress`.
//   The video windows at A0000h-BFFFFh have separate read and write views; `hostAddress`
//   with `MemoryAccess::read` gives the read view, `MemoryAccess::write` the write view.
//   Pointers stay valid, and what they show stays meaningful, until the next port access
//   or interrupt call.
// - Interrupts: pending hardware interrupts are delivered only at interrupt windows (after
//   a port access, when the flag is set with `setInterruptFlag(true)`, on `interruptWindow`
//   and inside the keyboard services) and only while the flag is set. A handler runs with
//   the flag clear unless it sets it.
// - Code: the library cannot execute PC code. Code that the machine provides (a VESA
//   protected-mode entry point, a previous interrupt handler, the BIOS) is invoked with
//   `callFar` or, for code copied into library memory, `callHostCode`; host routines the
//   library installs as handlers get a far address from `registerHostRoutine`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "svga/core/far_address.h"

namespace svga {

#pragma pack(push, 1)
/// The DPMI real-mode call structure, 50 bytes, in the DPMI specification's layout: the
/// registers the real-mode interrupt starts with, replaced by those it returns.
struct RealModeCallStruct {
  uint32_t edi = 0;       ///< EDI, in and out
  uint32_t esi = 0;       ///< ESI, in and out
  uint32_t ebp = 0;       ///< EBP, in and out
  uint32_t reserved = 0;  ///< the host's, left 0
  uint32_t ebx = 0;       ///< EBX, in and out
  uint32_t edx = 0;       ///< EDX, in and out
  uint32_t ecx = 0;       ///< ECX, in and out
  uint32_t eax = 0;       ///< EAX, in and out
  uint16_t flags = 0;     ///< the flags word; bit 0 is the carry
  uint16_t es = 0;        ///< ES, in and out
  uint16_t ds = 0;        ///< DS, in and out
  uint16_t fs = 0;        ///< FS, in and out
  uint16_t gs = 0;        ///< GS, in and out
  uint16_t ip = 0;        ///< IP of a far call (unused by interrupts)
  uint16_t cs = 0;        ///< CS of a far call (unused by interrupts)
  uint16_t sp = 0;        ///< SP of the real-mode stack; 0 lets the host supply one
  uint16_t ss = 0;        ///< SS of the real-mode stack; 0 lets the host supply one
};
#pragma pack(pop)
static_assert(sizeof(RealModeCallStruct) == 50, "DPMI real-mode call structure is 50 bytes");

/// The register file of a protected-mode software interrupt or far call.
struct CpuRegisters {
  uint32_t eax = 0;    ///< EAX, in and out
  uint32_t ebx = 0;    ///< EBX, in and out
  uint32_t ecx = 0;    ///< ECX, in and out
  uint32_t edx = 0;    ///< EDX, in and out
  uint32_t esi = 0;    ///< ESI, in and out
  uint32_t edi = 0;    ///< EDI, in and out
  uint32_t ebp = 0;    ///< EBP, in and out
  uint32_t flags = 0;  ///< bit 0 carry, bit 6 zero, bit 9 interrupt enable
  uint16_t es = 0;     ///< ES, in and out
  uint16_t cs = 0;     ///< CS, in and out
  uint16_t ss = 0;     ///< SS, in and out
  uint16_t ds = 0;     ///< DS, in and out
  uint16_t fs = 0;     ///< FS, in and out
  uint16_t gs = 0;     ///< GS, in and out
};

inline constexpr uint32_t kCarryFlag = 0x0001;      ///< flags bit 0: the call failed
inline constexpr uint32_t kZeroFlag = 0x0040;       ///< flags bit 6
inline constexpr uint32_t kInterruptFlag = 0x0200;  ///< flags bit 9: interrupts enabled

/// Which view of a video window a host pointer is for.
enum class MemoryAccess {
  read,   ///< the view reads come from
  write,  ///< the view writes go to
};

/// The PC the library runs on: ports, interrupts, memory and the DOS extender's services.
class Machine {
 public:
  /// A host function that stands in for protected-mode code: an interrupt handler, a
  /// mouse event handler. It receives the registers of the call and may change them.
  using HostRoutine = void (*)(CpuRegisters& regs);

  virtual ~Machine() = default;

  // Port I/O.
  /// Reads a byte from an I/O port.
  virtual uint8_t inByte(uint16_t port) = 0;
  /// Reads a word: the byte at `port`, then the byte at `port + 1` as the high byte.
  virtual uint16_t inWord(uint16_t port) = 0;
  /// Reads four bytes from `port` on, the lowest first.
  virtual uint32_t inDword(uint16_t port) = 0;
  /// Writes a byte to an I/O port.
  virtual void outByte(uint16_t port, uint8_t value) = 0;
  /// Writes the low byte to `port`, then the high byte to `port + 1`.
  virtual void outWord(uint16_t port, uint16_t value) = 0;
  /// Writes four bytes from `port` on, the lowest first.
  virtual void outDword(uint16_t port, uint32_t value) = 0;

  /// INT n executed in protected mode: 21h (DOS through the extender, including the
  /// protected-mode vector form of 25h/35h), 31h (DPMI host functions other than 0300h),
  /// 10h and 33h (reflected to real mode by the extender). Carry comes back in flags bit 0.
  virtual void softwareInterrupt(uint8_t vector, CpuRegisters& regs) = 0;

  /// DPMI 0300h: simulate real-mode interrupt `vector` with the call structure, which is
  /// updated in place. Returns false when the DPMI host itself fails the call (carry).
  virtual bool simulateRealModeInterrupt(uint8_t vector, RealModeCallStruct& call) = 0;

  /// CALL FAR to protected-mode code the machine knows (a handler returned by DOS 35h,
  /// a registered host routine). Unknown addresses leave the registers unchanged.
  virtual void callFar(FarAddress target, CpuRegisters& regs) = 0;

  /// Near call into machine-provided code that the library copied into its own memory
  /// (the VESA protected-mode interface of 4F0Ah). Returns false when the bytes at `code`
  /// are not an entry point the machine recognises.
  virtual bool callHostCode(const uint8_t* code, CpuRegisters& regs) = 0;

  /// Gives a host routine a protected-mode far address, usable with DOS 25h and with the
  /// mouse driver's event-handler call, and recognised by `callFar`.
  virtual FarAddress registerHostRoutine(HostRoutine routine) = 0;

  // Memory.
  /// Host pointer of linear address 0: the first megabyte plus 64 KB lie from here on.
  virtual uint8_t* memoryBase() = 0;
  /// Host pointer of a linear address, or nullptr when nothing is mapped there.
  virtual uint8_t* hostAddress(uint32_t linear, MemoryAccess access) = 0;
  /// The linear address a host pointer stands for, if it lies in memory the machine
  /// handed out (either view of a window gives the window's linear address).
  virtual bool linearAddress(const void* host, uint32_t& linear) = 0;

  // The interrupt flag. Setting it is an interrupt window.
  /// True while interrupts are enabled.
  virtual bool interruptFlag() const = 0;
  /// Enables or disables interrupts (STI, CLI).
  virtual void setInterruptFlag(bool enabled) = 0;
  /// Deliver pending interrupts now if the flag is set.
  virtual void interruptWindow() = 0;

  /// PIT input ticks (1 193 182 Hz) since power-on.
  virtual uint64_t clockTicks() = 0;

  // The selectors the DPMI host gave the program at start-up: its flat code segment and
  // its flat data segment (also in ES and SS). ReadSegmentRegs reports these.
  /// The program's flat code selector.
  virtual uint16_t programCodeSelector() const = 0;
  /// The program's flat data selector.
  virtual uint16_t programDataSelector() const = 0;
};

// The machine the platform layer talks to. A program attaches its machine at start-up,
// before any library call; tests may attach any implementation.
/// Makes `machine` the one every later library call reaches; null detaches it.
void AttachMachine(Machine* machine);
/// The attached machine; without one the program stops with a message.
Machine& CurrentMachine();
/// True while a machine is attached.
bool MachineAttached();

}  // namespace svga
