/*
 * Answers the int 10h AH = 4Fh calls that report on the controller and its modes, and routes the
 * others to the handlers that set modes, banks and colours. handle() dispatches on AL; a handler
 * checks its input, writes a block or registers, and ends in answer(), which puts the status in
 * AX. Information blocks go to the caller's buffer only after callerAddress() has turned ES:DI
 * into a linear address and InRam() has accepted the extent. active_ ties the last mode set to the
 * mode byte in the BIOS data area and is believed only while the two agree.
 */
#include "machine/vesa/vesa_bios.h"

#include <algorithm>
#include <array>

#include "machine/bios/bios_data_area.h"
#include "machine/bios/video_interrupt.h"
#include "machine/vesa/info_blocks.h"

namespace vpc {
namespace {

constexpr uint32_t kSixtyFourKb = 0x10000;

// The windows of the two VGA modes the mode list may hold.
VesaWindowLayout StandardModeWindows(const VesaModeDefinition& mode) {
  if (!mode.graphics) return {kWindowReadWrite, 0, 32, 32, 0xB800, 0};
  return {kWindowReadWrite, 0, 64, 64, 0xA000, 0};
}

}  // namespace

VesaBios::VesaBios(const VesaBiosDevices& devices)
    : vga_(devices.vga),
      memory_(devices.memory),
      video_bios_(devices.video_bios),
      descriptors_(devices.descriptors),
      data_(devices.memory, devices.stubs) {
  // One routine behind the window function, 4F05h and the protected-mode SetWindow: they
  // take the same registers.
  CallbackRegistry& callbacks = devices.callbacks;
  // The callbacks capture this, so the object must stay at its address for as long as the registry
  // can call them.
  const uint16_t window =
      callbacks.add([this](CpuContext& cpu) { windowControl(cpu); }, CallbackReturn::registers);
  window_function_offset_ = devices.stubs.placeFarRoutine(window);
  protected_mode_entries_.set_window = window;
  protected_mode_entries_.set_display_start = callbacks.add(
      [this](CpuContext& cpu) { protectedModeDisplayStart(cpu); }, CallbackReturn::registers);
  protected_mode_entries_.set_palette =
      callbacks.add([this](CpuContext& cpu) { paletteData(cpu); }, CallbackReturn::registers);
}

uint32_t VesaBios::windowFunction() const {
  return FarPointer(kBiosSegment, window_function_offset_);
}

const VesaPersonality* VesaBios::personality() const { return vga_.card().vesaPersonality(); }

uint32_t VesaBios::videoMemoryBytes() const { return vga_.videoMemorySize(); }

void VesaBios::answer(CpuContext& cpu, Status status) const {
  uint8_t code = static_cast<uint8_t>(status);
  const VesaPersonality* bios = personality();
  // VBE 1.x knew only success and failure.
  if (code > 1 && (bios == nullptr || bios->version < vbe::kVersion20)) code = 1;
  SetLow16(cpu.regs.eax, uint16_t(code << 8 | vbe::kSupported));
}

std::optional<uint32_t> VesaBios::callerAddress(const CpuContext& cpu) const {
  if (cpu.mode == CpuMode::real) return RealModeLinear(cpu.regs.es, cpu.regs.edi);
  // In protected mode ES is a selector: an unknown one, or an EDI past the segment limit, yields
  // no address. The sum is made in 64 bits so that a high base plus EDI is refused instead of
  // wrapping to low memory.
  const Descriptor* segment = descriptors_.find(cpu.regs.es);
  if (segment == nullptr || cpu.regs.edi > segment->limit) return std::nullopt;
  const uint64_t linear = uint64_t(segment->base) + cpu.regs.edi;
  if (linear > UINT32_MAX) return std::nullopt;
  return uint32_t(linear);
}

bool VesaBios::InRam(uint32_t linear, uint32_t size_bytes) {
  // 64-bit, so a block near 4 GB cannot wrap round and pass as conventional memory. A block must
  // lie wholly inside one of the ranges.
  const uint64_t end = uint64_t(linear) + size_bytes;
  const auto within = [&](uint32_t first, uint32_t limit) {
    return linear >= first && end <= limit;
  };
  // Conventional memory, the RAM between the video ROM and the system BIOS, and the 64 KB
  // above 1 MB.
  return within(0, kConventionalTop) || within(kRomBase + kRomMaxSize, kSystemBiosBase) ||
         within(0x100000, kAddressSpaceSize);
}

const VesaModeEntry* VesaBios::listedEntry(uint16_t number) const {
  const VesaPersonality* bios = personality();
  if (bios == nullptr) return nullptr;
  for (const VesaModeEntry& entry : bios->modes) {
    if (entry.number == number) return &entry;
  }
  return nullptr;
}

// nullptr also after a VGA mode set through 4F02h: active_ is valid then, but 03h and 13h are
// defined as standard_vga.
const VesaModeDefinition* VesaBios::activeExtendedMode() const {
  if (!active_.valid || memory_.readByte(bda::kVideoMode) != active_.bios_mode) return nullptr;
  const VesaModeDefinition* mode = FindVesaMode(active_.number);
  return mode != nullptr && mode->kind == VesaModeKind::extended ? mode : nullptr;
}

bool VesaBios::handle(CpuContext& cpu) {
  const VesaPersonality* bios = personality();
  // The handlers below dereference personality() unchecked, so this test has to come before the
  // switch.
  if (bios == nullptr) return false;
  switch (Low8(cpu.regs.eax)) {
    case 0x00: controllerInfo(cpu); return true;
    case 0x01: modeInfo(cpu); return true;
    case 0x02: setMode(cpu); return true;
    case 0x03: currentMode(cpu); return true;
    case 0x05: windowControl(cpu); return true;
    case 0x06: logicalWidth(cpu); return true;
    case 0x07: displayStart(cpu); return true;
    case 0x08: dacWidth(cpu); return true;
    case 0x09:
      if (bios->version < vbe::kVersion20) return false;
      paletteData(cpu);
      return true;
    case 0x0A:
      if (bios->version < vbe::kVersion20 || !bios->protected_mode_interface) return false;
      protectedModeInterface(cpu);
      return true;
    default: return false;
  }
}

void VesaBios::controllerInfo(CpuContext& cpu) {
  const VesaPersonality& bios = *personality();
  const std::optional<uint32_t> buffer = callerAddress(cpu);
  // Covers the smaller block, enough to read the signature; the final size is known only later and
  // is checked again before the write.
  if (!buffer || !InRam(*buffer, kVbe1BlockBytes)) return answer(cpu, Status::failed);
  // Read before anything is written, since the answer overwrites the same buffer.
  std::array<uint8_t, 4> signature{};
  for (uint32_t at = 0; at < signature.size(); ++at) signature[at] = memory_.readByte(*buffer + at);
  const bool asked_for_vbe2 = signature == std::array<uint8_t, 4>{'V', 'B', 'E', '2'};

  const VesaBiosData::InfoPointers pointers = data_.writeInfo(bios, videoMemoryBytes());
  ControllerInfo info;
  info.version = bios.version;
  info.capabilities = bios.capabilities;
  info.oem_string = pointers.oem_string;
  info.mode_list = pointers.mode_list;
  // Counted in 64 KB units: 1 MB gives 16.
  info.total_memory_64k = uint16_t(std::min<uint32_t>(videoMemoryBytes() / kSixtyFourKb, 0xFFFF));
  info.vbe2_block = asked_for_vbe2 && bios.version >= vbe::kVersion20;
  if (info.vbe2_block) {
    info.oem_software_revision = bios.oem_software_revision;
    info.vendor_name = pointers.vendor_name;
    info.product_name = pointers.product_name;
    info.product_revision = pointers.product_revision;
  }
  const uint32_t size = ControllerInfoBytes(info);
  if (!InRam(*buffer, size)) return answer(cpu, Status::failed);
  const std::array<uint8_t, kVbe2BlockBytes> block = ControllerInfoBlock(info);
  for (uint32_t at = 0; at < size; ++at) memory_.writeByte(*buffer + at, block[at]);
  answer(cpu, Status::success);
}

void VesaBios::modeInfo(CpuContext& cpu) {
  const VesaPersonality& bios = *personality();
  const uint16_t number = VesaModeNumber(Low16(cpu.regs.ecx));
  const VesaModeEntry* entry = listedEntry(number);
  const VesaModeDefinition* mode = FindVesaMode(number);
  const std::optional<uint32_t> buffer = callerAddress(cpu);
  if (entry == nullptr || mode == nullptr || !buffer || !InRam(*buffer, kModeInfoBytes)) {
    return answer(cpu, Status::failed);
  }
  const bool extended = mode->kind == VesaModeKind::extended;
  // A listed mode too big for the memory still gets its block, only without kModeSupported:
  // 1280x1024 takes 1310720 bytes, more than the 1048576 of a 1 MB card.
  const bool fits = mode->display_bytes <= videoMemoryBytes();
  const uint32_t framebuffer = bios.linear_framebuffer ? vga_.card().linearFramebufferBase() : 0;

  ModeInfo info;
  info.mode = mode;
  info.attributes = kModeExtendedInfo | kModeColour;
  if (fits) info.attributes |= kModeSupported;
  if (mode->graphics) info.attributes |= kModeGraphics;
  info.windows = extended ? bios.windows : StandardModeWindows(*mode);
  info.window_function = windowFunction();
  // Pages beyond the first: 1 MB holds three screens of 640x480 (307200 bytes), so 2 is reported.
  // The fits test keeps the quotient at 1 or more, so the subtraction cannot wrap.
  if (extended && fits)
    info.image_pages =
        uint8_t(std::min<uint32_t>(videoMemoryBytes() / mode->display_bytes - 1, 255));
  info.vbe2_fields = bios.version >= vbe::kVersion20;
  if (extended && framebuffer != 0) {
    info.attributes |= kModeLinearFramebuffer;
    info.framebuffer_base = framebuffer;
  }
  const std::array<uint8_t, kModeInfoBytes> block = ModeInfoBlock(info);
  for (uint32_t at = 0; at < block.size(); ++at) memory_.writeByte(*buffer + at, block[at]);
  answer(cpu, Status::success);
}

void VesaBios::currentMode(CpuContext& cpu) {
  const uint8_t bios_mode = memory_.readByte(bda::kVideoMode);
  // Mode 101h set with the linear framebuffer reads back as 4101h. If another mode set has changed
  // the byte, the byte itself is the answer, without its bit 7.
  if (active_.valid && bios_mode == active_.bios_mode) {
    SetLow16(cpu.regs.ebx, uint16_t(active_.number | active_.flags));
  } else {
    SetLow16(cpu.regs.ebx, bios_mode & 0x7F);
  }
  answer(cpu, Status::success);
}

void VesaBios::protectedModeInterface(CpuContext& cpu) {
  if (Low8(cpu.regs.ebx) != 0x00) return answer(cpu, Status::failed);
  const VesaBiosData::TableLocation table =
      data_.writeProtectedModeTable(protected_mode_entries_, personality()->protected_mode_ports);
  cpu.regs.es = table.segment;
  SetLow16(cpu.regs.edi, table.offset);
  SetLow16(cpu.regs.ecx, table.length_bytes);
  answer(cpu, Status::success);
}

}  // namespace vpc
