// The VirtualPc's interrupts and calls: the interrupt flag and the delivery of hardware
// interrupts, software interrupts in protected mode, the real-mode simulation of DPMI
// 0300h and the far calls into code the machine stands for.

#include "machine/virtual_pc.h"
#include "machine/virtual_pc_devices.h"

namespace vpc {
namespace {

// Hardware interrupts nest no deeper than this (a handler that enables interrupts and
// acknowledges early can be interrupted again); deeper requests wait.
constexpr int kMaxInterruptNesting = 4;
// Requests delivered in one window at most, so a handler that re-raises its own request
// cannot keep the window open.
constexpr int kMaxDeliveriesPerWindow = 8;

// The machine's state around one delivery: the handler runs with the flag clear and one
// level deeper, and both come back even when a host failure ends the handler's call.
class DeliveryScope {
 public:
  DeliveryScope(bool& interrupt_flag, int& depth) : interrupt_flag_(interrupt_flag), depth_(depth) {
    ++depth_;
    interrupt_flag_ = false;
  }
  ~DeliveryScope() {
    interrupt_flag_ = true;  // the handler's IRET
    --depth_;
  }
  DeliveryScope(const DeliveryScope&) = delete;
  DeliveryScope& operator=(const DeliveryScope&) = delete;

 private:
  bool& interrupt_flag_;
  int& depth_;
};

}  // namespace

bool VirtualPc::interruptFlag() const { return devices_->interrupt_flag; }

void VirtualPc::setInterruptFlag(bool enabled) {
  devices_->interrupt_flag = enabled;
  if (enabled) interruptWindow();
}

void VirtualPc::interruptWindow() {
  Contained(
      failures_,
      [&] {
        Devices& d = *devices_;
        d.clock.refresh();
        d.pit.update();
        if (d.interrupt_flag && d.pic.hasDeliverable()) deliverInterrupts();
        if (d.interrupt_flag && d.mouse_driver.hasPendingEvent()) deliverMouseEvent();
      },
      [] {});
}

// One driver event per window, as one interrupt of the pointing device would bring it;
// the handler gets AX = events, BX = buttons, CX = x, DX = y with the flag clear.
void VirtualPc::deliverMouseEvent() {
  Devices& d = *devices_;
  if (d.delivery_depth >= kMaxInterruptNesting) return;
  MouseDriverEvent event;
  svga::FarAddress handler;
  if (!d.mouse_driver.takeEvent(event, handler)) return;
  svga::CpuRegisters regs;
  regs.eax = event.events;
  regs.ebx = event.buttons;
  regs.ecx = static_cast<uint16_t>(event.x);
  regs.edx = static_cast<uint16_t>(event.y);
  regs.cs = handler.selector;
  regs.ds = regs.es = regs.ss = regs.fs = regs.gs = d.descriptors.machineDataSelector();
  regs.flags = kReservedFlag;
  DeliveryScope scope(d.interrupt_flag, d.delivery_depth);
  d.memory.synchronize();
  // Left again however the call ends (a host failure ends it from inside).
  struct InHandler {
    explicit InHandler(MouseDriver& of) : driver(of) { driver.enterHandler(); }
    ~InHandler() { driver.leaveHandler(); }
    MouseDriver& driver;
  } in_handler(d.mouse_driver);
  farCall(handler, regs);
  d.memory.synchronize();
}

void VirtualPc::deliverInterrupts() {
  Devices& d = *devices_;
  if (d.delivery_depth >= kMaxInterruptNesting) return;
  for (int delivered = 0; delivered < kMaxDeliveriesPerWindow; ++delivered) {
    if (!d.interrupt_flag || !d.pic.hasDeliverable()) return;
    const int vector = d.pic.acknowledge();
    if (vector < 0) return;
    // The handler runs with the flag clear and the machine's own data segment loaded: the
    // program's segment registers are not there at interrupt time.
    svga::CpuRegisters regs;
    regs.cs = d.descriptors.machineCodeSelector();
    regs.ds = regs.es = regs.ss = regs.fs = regs.gs = d.descriptors.machineDataSelector();
    regs.flags = kReservedFlag;
    DeliveryScope scope(d.interrupt_flag, d.delivery_depth);
    d.memory.synchronize();
    farCall(d.pm_vectors.get(static_cast<uint8_t>(vector)), regs);
    d.memory.synchronize();
  }
}

// An interrupt the machine could not complete comes back with the caller's registers and
// carry set, as a DOS or DPMI function that failed.
void VirtualPc::softwareInterrupt(uint8_t vector, svga::CpuRegisters& regs) {
  const svga::CpuRegisters on_entry = regs;
  Contained(
      failures_,
      [&] {
        Devices& d = *devices_;
        d.memory.synchronize();
        farCall(d.pm_vectors.get(vector), regs);
        d.memory.synchronize();
      },
      [&] {
        regs = on_entry;
        regs.flags |= svga::kCarryFlag;
      });
}

void VirtualPc::serveInterruptEntry(uint8_t vector, svga::CpuRegisters& regs) {
  Devices& d = *devices_;
  switch (vector) {
    case 0x21: d.extender.dosCall(regs); return;
    case 0x31: d.dpmi.call(regs); return;
    default: d.extender.reflect(vector, regs); return;
  }
}

// A far call the machine could not complete leaves the registers as they were, as a call
// to an address it does not know does.
void VirtualPc::callFar(svga::FarAddress target, svga::CpuRegisters& regs) {
  const svga::CpuRegisters on_entry = regs;
  Contained(
      failures_, [&] { farCall(target, regs); }, [&] { regs = on_entry; });
}

void VirtualPc::farCall(svga::FarAddress target, svga::CpuRegisters& regs) {
  Devices& d = *devices_;
  const HostCode::Target code = d.host_code.find(target);
  switch (code.kind) {
    case HostCode::Kind::interrupt_entry: serveInterruptEntry(code.vector, regs); return;
    case HostCode::Kind::routine: code.routine(regs); return;
    case HostCode::Kind::none: d.extender.callBiosCode(target, regs); return;
  }
}

bool VirtualPc::callHostCode(const uint8_t* code, svga::CpuRegisters& regs) {
  return Contained(
      failures_,
      [&] {
        Devices& d = *devices_;
        const std::optional<uint16_t> number = DecodeCallback(code);
        if (!number) return false;
        const CallbackRegistry::Entry* entry = d.callbacks.find(*number);
        if (entry == nullptr) return false;
        CpuContext cpu;
        cpu.regs = regs;
        cpu.mode = CpuMode::protected_mode;
        d.memory.synchronize();
        entry->routine(cpu);
        d.memory.synchronize();
        regs = cpu.regs;
        return true;
      },
      [] { return false; });
}

// A null far address when the routine cannot be given one.
svga::FarAddress VirtualPc::registerHostRoutine(HostRoutine routine) {
  return Contained(
      failures_, [&] { return devices_->host_code.add(routine); },
      [] { return svga::FarAddress{}; });
}

// The structure is written back only when the real-mode code ran to its end.
bool VirtualPc::simulateRealModeInterrupt(uint8_t vector, svga::RealModeCallStruct& call) {
  return Contained(
      failures_, [&] { return simulateInRealMode(vector, call); }, [] { return false; });
}

bool VirtualPc::simulateInRealMode(uint8_t vector, svga::RealModeCallStruct& call) {
  Devices& d = *devices_;
  CpuContext cpu;
  cpu.regs.eax = call.eax;
  cpu.regs.ebx = call.ebx;
  cpu.regs.ecx = call.ecx;
  cpu.regs.edx = call.edx;
  cpu.regs.esi = call.esi;
  cpu.regs.edi = call.edi;
  cpu.regs.ebp = call.ebp;
  cpu.regs.ds = call.ds;
  cpu.regs.es = call.es;
  cpu.regs.fs = call.fs;
  cpu.regs.gs = call.gs;
  cpu.regs.ss = call.ss;
  cpu.sp = call.sp;
  // The handler's frame holds the caller's interrupt flag; the structure's flags give
  // the status flags the handler starts with.
  cpu.regs.flags = (call.flags & kStatusFlags) | (d.interrupt_flag ? svga::kInterruptFlag : 0);
  d.memory.synchronize();
  const bool ran = d.real_mode.interrupt(vector, cpu);
  d.memory.synchronize();
  if (!ran) return false;
  call.eax = cpu.regs.eax;
  call.ebx = cpu.regs.ebx;
  call.ecx = cpu.regs.ecx;
  call.edx = cpu.regs.edx;
  call.esi = cpu.regs.esi;
  call.edi = cpu.regs.edi;
  call.ebp = cpu.regs.ebp;
  call.flags = static_cast<uint16_t>(cpu.regs.flags);
  call.ds = cpu.regs.ds;
  call.es = cpu.regs.es;
  call.fs = cpu.regs.fs;
  call.gs = cpu.regs.gs;
  return true;
}

}  // namespace vpc
