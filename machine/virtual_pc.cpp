/*
 * Wires the emulated devices together and carries the program's port and address calls to them.
 * Create picks a card, checks the video memory size, builds the single Devices object that holds
 * the machine's state, and only then runs the power-on. A byte port access advances the clock, the
 * memory views and the timer before it reaches the bus; word and doubleword accesses are split
 * into byte accesses. Port and address translation calls run inside Contained, whose last argument
 * supplies the result after a host failure. Waiting for a key goes through an attached host, which
 * may be absent.
 */
#include "machine/virtual_pc.h"

#include <string>

#include "machine/bios/keyboard_bios.h"
#include "machine/bios/power_on.h"
#include "machine/bios/system_bios.h"
#include "machine/bios/video_bios.h"
#include "machine/cards/catalogue.h"
#include "machine/cards/micro_channel.h"
#include "machine/cpu/callbacks.h"
#include "machine/cpu/real_mode_cpu.h"
#include "machine/cpu/stub_area.h"
#include "machine/dos/dos_services.h"
#include "machine/dpmi/descriptor_table.h"
#include "machine/dpmi/dpmi_host.h"
#include "machine/dpmi/extender.h"
#include "machine/dpmi/host_code.h"
#include "machine/input/keyboard.h"
#include "machine/input/mouse_services.h"
#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "machine/port_bus.h"
#include "machine/render/renderer.h"
#include "machine/timer/pic.h"
#include "machine/timer/pit.h"
#include "machine/vga/vga_core.h"
#include "machine/virtual_pc_devices.h"

namespace vpc {
namespace {

constexpr uint8_t kUndecodedPortByte = 0xFF;

// Joins the sizes for an error message, with "or" before the last one: 256, 512 and 1024 give
// "256, 512 or 1024 KB", and a single size gives just "256 KB".
std::string SizeList(const CardEntry& entry) {
  std::string list;
  for (size_t index = 0; index < entry.vram_sizes_kb.size(); ++index) {
    if (index > 0) list += index + 1 == entry.vram_sizes_kb.size() ? " or " : ", ";
    list += std::to_string(entry.vram_sizes_kb[index]);
  }
  return list + " KB";
}

// Only an exact match counts, so a size between two listed ones is refused, and an entry with no
// sizes refuses everything.
bool CanHave(const CardEntry& entry, uint32_t vram_kb) {
  for (uint32_t size : entry.vram_sizes_kb) {
    if (size == vram_kb) return true;
  }
  return false;
}

}  // namespace

// Members are initialised in the order the struct declares them, not in the order written here, so
// the declaration must keep card and vram ahead of memory, and card, memory and clock ahead of
// vga. The owner's devices_ is still null while this runs: parts that receive pc may keep the
// reference, but must not call its device accessors from their constructors.
VirtualPc::Devices::Devices(VirtualPc& pc, const CardEntry& card_entry, uint32_t vram_size_kb,
                            ClockMode clock_mode, std::unique_ptr<Card> made_card)
    : entry(card_entry),
      vram_kb(vram_size_kb),
      clock(clock_mode),
      card(std::move(made_card)),
      vram(vram_size_kb * 1024),
      memory(vram, card->romImage()),
      vga(*card, memory, clock),
      pit(clock, pic),
      keyboard(memory),
      stubs(memory, kStubAreaFirst, kStubAreaEnd),
      real_mode(memory, callbacks),
      host_code(descriptors.machineCodeSelector()),
      pm_vectors(host_code),
      dpmi(memory, descriptors, pm_vectors, pc),
      extender(descriptors, pm_vectors, real_mode, pc),
      video_bios(vga, memory),
      system_bios(memory, pic),
      keyboard_bios(pc),
      dos(pc, memory) {
  vga.attach(bus);
  pic.attach(bus);
  pit.attach(bus);
  keyboard.attach(bus);
  mouse.setDriver(&mouse_driver);
  memory.setFramebufferBase(card->linearFramebufferBase());
  // The VESA BIOS model also sets the modes of a chip's own BIOS that predates VESA.
  if (card->vesaPersonality() != nullptr || !card->vendorModes().empty()) {
    // Owned here and handed to the video BIOS as a plain pointer. A card with vendor modes but no
    // VESA personality gets only the second registration below.
    vesa_bios = std::make_unique<VesaBios>(
        VesaBiosDevices{vga, memory, video_bios, callbacks, stubs, descriptors});
    if (card->vesaPersonality() != nullptr) video_bios.setVesaBios(vesa_bios.get());
    video_bios.setVendorModes(vesa_bios.get());
  }
  if (MicroChannel* micro_channel = card->microChannel()) {
    // The system BIOS gets a plain pointer too; adapter_setup keeps ownership.
    adapter_setup = std::make_unique<AdapterSetupBios>(*micro_channel);
    system_bios.setExtension(adapter_setup.get());
  }
}

// Constructor and destructor are defined here rather than in the header because unique_ptr needs
// the complete Devices type to destroy it.
VirtualPc::VirtualPc() = default;
VirtualPc::~VirtualPc() = default;

// On success `error` is left as the caller passed it, so the returned pointer, not the text, tells
// whether the machine exists.
std::unique_ptr<VirtualPc> VirtualPc::Create(const MachineConfig& config, std::string& error) {
  const std::string_view name =
      config.card.empty() ? DefaultCardName() : std::string_view(config.card);
  const CardEntry* entry = FindCard(name);
  if (entry == nullptr) {
    error = "unknown card '" + std::string(name) + "' (see --list-cards)";
    return nullptr;
  }
  // The default size goes through the same check as a requested one.
  const uint32_t vram_kb = config.vram_kb != 0 ? config.vram_kb : entry->default_vram_kb;
  if (!CanHave(*entry, vram_kb)) {
    error = "card '" + std::string(entry->name) + "' cannot have " + std::to_string(vram_kb) +
            " KB of video memory; it can have " + SizeList(*entry);
    return nullptr;
  }
  try {
    // The constructor is private, which rules out make_unique. Should a later step throw, this
    // pointer releases the half-built machine before the handlers below run.
    std::unique_ptr<VirtualPc> pc(new VirtualPc());
    std::unique_ptr<Card> card =
        config.make_card ? config.make_card(vram_kb) : entry->create(vram_kb);
    // Devices dereferences the card while it is being constructed, so a null card has to be
    // stopped here. This also lets card() return a reference without a check.
    if (card == nullptr) {
      error = "card '" + std::string(entry->name) + "' could not be made";
      return nullptr;
    }
    pc->devices_ =
        std::make_unique<Devices>(*pc, *entry, vram_kb, config.clock, std::move(card));
    // Has to follow the assignment of devices_, since the accessors of VirtualPc dereference it.
    PowerOn(*pc);
    return pc;
  } catch (const std::exception& failure) {
    error = std::string("cannot start the virtual PC: ") + failure.what();
  } catch (...) {
    error = "cannot start the virtual PC: an unknown failure of the host";
  }
  return nullptr;
}

// Ports: one bus cycle, the memory views brought up to date, the timer's interrupt
// request raised if it is due (before the access, so that a read of the controller sees
// it; time does not move during the access), the access, then an interrupt window.
// A port access the machine could not complete reads as an undecoded port does.
uint8_t VirtualPc::inByte(uint16_t port) {
  return Contained(
      failures_,
      [&] {
        Devices& d = *devices_;
        d.clock.portAccess();
        d.memory.synchronize();
        d.pit.update();
        const uint8_t value = d.bus.read(port);
        // The value is already held when a handler runs, so nothing the handler does to the device
        // alters what this read returns.
        if (d.interrupt_flag && d.pic.hasDeliverable()) deliverInterrupts();
        return value;
      },
      [] { return kUndecodedPortByte; });
}

void VirtualPc::outByte(uint16_t port, uint8_t value) {
  // There is no result to carry a failure, so a write that fails shows up only in hostFailures().
  Contained(
      failures_,
      [&] {
        Devices& d = *devices_;
        d.clock.portAccess();
        d.memory.synchronize();
        d.pit.update();
        d.bus.write(port, value);
        if (d.interrupt_flag && d.pic.hasDeliverable()) deliverInterrupts();
      },
      [] {});
}

uint16_t VirtualPc::inWord(uint16_t port) {
  // A separate statement fixes the order: the low port is read before the high one, which matters
  // where reading has side effects. Each half is a full inByte, so interrupts may be delivered
  // between the two, and a failure turns only its own half into FFh.
  const uint8_t low = inByte(port);
  return static_cast<uint16_t>(low | (inByte(static_cast<uint16_t>(port + 1)) << 8));
}

uint32_t VirtualPc::inDword(uint16_t port) {
  const uint16_t low = inWord(port);
  return low | (uint32_t{inWord(static_cast<uint16_t>(port + 2))} << 16);
}

// Low byte first, so an index and its data can go out together: outWord(0x3C4, 0x0F02) writes 02h
// to 3C4h and then 0Fh to 3C5h. The port number wraps at 16 bits, so the byte after FFFFh goes to
// port 0.
void VirtualPc::outWord(uint16_t port, uint16_t value) {
  outByte(port, static_cast<uint8_t>(value));
  outByte(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

void VirtualPc::outDword(uint16_t port, uint32_t value) {
  outWord(port, static_cast<uint16_t>(value));
  outWord(static_cast<uint16_t>(port + 2), static_cast<uint16_t>(value >> 16));
}

uint8_t* VirtualPc::memoryBase() { return devices_->memory.base(); }

// Null is also the answer when the translation meets a host failure, so callers must test the
// pointer before using it.
uint8_t* VirtualPc::hostAddress(uint32_t linear, svga::MemoryAccess access) {
  return Contained(
      failures_, [&] { return devices_->memory.hostAddress(linear, access); },
      []() -> uint8_t* { return nullptr; });
}

bool VirtualPc::linearAddress(const void* host, uint32_t& linear) {
  return Contained(
      failures_, [&] { return devices_->memory.linearAddress(host, linear); },
      [] { return false; });
}

uint64_t VirtualPc::clockTicks() { return devices_->clock.ticks(); }

uint16_t VirtualPc::programCodeSelector() const {
  return devices_->descriptors.programCodeSelector();
}
uint16_t VirtualPc::programDataSelector() const {
  return devices_->descriptors.programDataSelector();
}

// The host is not owned. Null detaches it, and the waiting and polling below allow for that.
void VirtualPc::setHost(MachineHost* host) { devices_->host = host; }
MachineHost* VirtualPc::host() const { return devices_->host; }

void VirtualPc::pushKey(KeyStroke key) { devices_->keyboard.push(key); }

void VirtualPc::waitForKeystroke() {
  Devices& d = *devices_;
  // Pending interrupts are served before the buffer is tested, so that a key their handlers queue
  // is found without asking the host.
  interruptWindow();
  if (d.keyboard.hasKey()) return;
  if (d.host != nullptr) {
    d.host->waitForKey(*this);
    // Gives interrupts raised while the host waited their turn before the buffer is tested a last
    // time.
    interruptWindow();
  }
  // A host whose input ended and that did not say so, or no host at all: the answer
  // that ends every dialogue.
  if (!d.keyboard.hasKey()) d.keyboard.push(KeyStroke{'q', 0});
}

void VirtualPc::pollInput() {
  Devices& d = *devices_;
  if (d.host != nullptr) d.host->poll(*this);
  interruptWindow();
}

Frame VirtualPc::renderFrame() {
  Devices& d = *devices_;
  // Must come before the snapshot and the pixel read, so that the frame includes what the program
  // wrote through its memory views.
  d.memory.synchronize();
  // The const view: taking the writable pointer would close the windows for the frame.
  const VideoMemory& vram = d.vram;
  return RenderFrame(d.vga.snapshot(), std::span<const uint8_t>(vram.data(), vram.size()));
}

const CardEntry& VirtualPc::cardEntry() const { return devices_->entry; }
const HostFailures& VirtualPc::hostFailures() const { return failures_; }
uint32_t VirtualPc::videoMemoryKb() const { return devices_->vram_kb; }

// The references returned from here on point into devices_ and stay valid only as long as this
// VirtualPc lives.
Clock& VirtualPc::clock() { return devices_->clock; }
AddressSpace& VirtualPc::memory() { return devices_->memory; }
VgaCore& VirtualPc::vga() { return devices_->vga; }
Card& VirtualPc::card() { return *devices_->card; }
Pit& VirtualPc::pit() { return devices_->pit; }
Pic& VirtualPc::pic() { return devices_->pic; }
Keyboard& VirtualPc::keyboard() { return devices_->keyboard; }
CallbackRegistry& VirtualPc::callbacks() { return devices_->callbacks; }
StubArea& VirtualPc::biosStubs() { return devices_->stubs; }
RealModeCpu& VirtualPc::realModeCpu() { return devices_->real_mode; }
DescriptorTable& VirtualPc::descriptors() { return devices_->descriptors; }
DpmiHost& VirtualPc::dpmi() { return devices_->dpmi; }
VideoBios& VirtualPc::videoBios() { return devices_->video_bios; }
SystemBios& VirtualPc::systemBios() { return devices_->system_bios; }
KeyboardBios& VirtualPc::keyboardBios() { return devices_->keyboard_bios; }
MouseServices& VirtualPc::mouseServices() { return devices_->mouse; }
MouseDriver& VirtualPc::mouseDriver() { return devices_->mouse_driver; }
DosServices& VirtualPc::dos() { return devices_->dos; }

}  // namespace vpc
