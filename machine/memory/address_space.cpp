/*
 * Builds the PC's first megabyte plus 64 KB from one block of shared memory mapped twice: at the
 * base, where the ROM areas are read-only, and in a second view through which the machine can
 * write them. Window addresses are special: hostAddress chooses between the read and write views,
 * while byte access follows the window map straight into video memory. Framebuffer addresses
 * resolve only after setFramebufferBase and then mapPhysical.
 */
#include "machine/memory/address_space.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "machine/memory/host_mapping.h"
#include "machine/memory/video_views.h"

namespace vpc {

namespace {

// Inaccessible pages around the base mapping, so a stray segment:offset below linear 0 or
// past 10FFFFh faults.
constexpr size_t kBaseGuardBytes = 0x10000;
constexpr uint8_t kErasedRomByte = 0xFF;
constexpr uint8_t kFloatingBusByte = 0xFF;
constexpr uint64_t kLinearLimit = uint64_t(1) << 32;

bool InWindowArea(uint32_t linear) {
  return linear >= kWindowAreaBase && linear - kWindowAreaBase < kWindowAreaSize;
}

}  // namespace

// Members are built in the order declared, and that order matters: both mappings need ram, base
// needs base_region, and views needs the finished base. Destruction runs in reverse.
struct AddressSpace::Impl {
  Impl(VideoMemory& video_memory, std::span<const uint8_t> rom);

  void checkRange(uint32_t linear, uint32_t length) const {
    // Added in 64 bits, so FFFFFFFFh plus 1 is refused instead of wrapping to 0.
    if (uint64_t(linear) + length > kAddressSpaceSize) {
      throw std::out_of_range("machine access to linear " + std::to_string(linear) +
                              " beyond the first 1 MB + 64 KB");
    }
  }
  // The video-memory offset the window shows at `linear`, or -1 for an empty page.
  int64_t windowOffset(uint32_t linear, svga::MemoryAccess access) const {
    // Callers must have checked InWindowArea first, or the page index would fall outside the map.
    const WindowMap& map = views.windowMap();
    const uint32_t page = (linear - kWindowAreaBase) / kWindowPageSize;
    const int64_t offset =
        access == svga::MemoryAccess::read ? map.read_offset[page] : map.write_offset[page];
    return offset < 0 ? -1 : offset + (linear % kWindowPageSize);
  }

  VideoMemory& video_memory;
  SharedMemory ram;
  HostReservation base_region;
  uint8_t* base;
  // A second, always-writable mapping of the same RAM: the machine writes the ROM areas
  // through it.
  SharedMapping machine_view;
  // Built last: it maps the window area over the RAM mapping at the base.
  VideoViews views;
  uint32_t framebuffer_base = 0;
  // Set by mapPhysical and cleared when the base changes; while false, no framebuffer address
  // resolves in either direction.
  bool framebuffer_mapped = false;
};

namespace {

// Has to run before PrepareWriteView, whose padding length, kRomMaxSize - rom.size(), would wrap
// for a larger image.
std::span<const uint8_t> CheckedRom(std::span<const uint8_t> rom) {
  if (rom.size() > kRomMaxSize) {
    throw std::invalid_argument("a video BIOS ROM of " + std::to_string(rom.size()) +
                                " bytes does not fit C0000h-C7FFFh");
  }
  RequireFourKilobytePages();
  return rom;
}

// The RAM covers 10000h-11FFFFh of the 130000h reserved bytes, which leaves a 64 KB guard at each
// end.
uint8_t* MapBase(HostReservation& region, const SharedMemory& ram) {
  uint8_t* base = region.begin() + kBaseGuardBytes;
  MapSharedAt(base, kAddressSpaceSize, ram.descriptor(), 0, Protection::read_write, Populate::no);
  return base;
}

// Evaluated as an argument of the views constructor, so the ROM is filled and protected before the
// window area is mapped. Returns the place of the write view.
uint8_t* PrepareWriteView(uint8_t* base, uint8_t* machine_view, std::span<const uint8_t> rom) {
  // An empty span may have a null pointer, which memcpy must not be given even for zero bytes.
  if (!rom.empty()) std::memcpy(machine_view + kRomBase, rom.data(), rom.size());
  std::memset(machine_view + kRomBase + rom.size(), kErasedRomByte, kRomMaxSize - rom.size());
  // Protection belongs to a mapping, not to the shared memory, so machine_view stays writable.
  if (!Protect(base + kRomBase, kRomMaxSize, Protection::read) ||
      !Protect(base + kSystemBiosBase, kSystemBiosSize, Protection::read)) {
    throw std::runtime_error("cannot make the ROM areas read-only");
  }
  return base + kWindowAreaBase;
}

}  // namespace

AddressSpace::Impl::Impl(VideoMemory& vram, std::span<const uint8_t> rom)
    : video_memory(vram),
      ram("vpc-conventional-memory", kAddressSpaceSize),
      base_region(kBaseGuardBytes + kAddressSpaceSize + kBaseGuardBytes),
      base(MapBase(base_region, ram)),
      machine_view(ram.descriptor(), kAddressSpaceSize, Protection::read_write),
      views(vram, PrepareWriteView(base, machine_view.begin(), CheckedRom(rom))) {}

AddressSpace::AddressSpace(VideoMemory& vram, std::span<const uint8_t> rom)
    : impl_(std::make_unique<Impl>(vram, rom)) {}

AddressSpace::~AddressSpace() = default;

uint8_t* AddressSpace::base() { return impl_->base; }

uint8_t* AddressSpace::hostAddress(uint32_t linear, svga::MemoryAccess access) {
  Impl& impl = *impl_;
  if (linear < kAddressSpaceSize) {
    if (access == svga::MemoryAccess::read && InWindowArea(linear))
      return impl.views.readView() + (linear - kWindowAreaBase);
    // Window writes need no case of their own, because the write view lies in place at the base.
    return impl.base + linear;
  }
  if (impl.framebuffer_mapped && linear >= impl.framebuffer_base &&
      linear - impl.framebuffer_base < impl.video_memory.size()) {
    return impl.views.framebuffer().begin() + (linear - impl.framebuffer_base);
  }
  return nullptr;
}

// The reverse of hostAddress. An address in either window view gives the same linear address; on
// false, `linear` is left unchanged.
bool AddressSpace::linearAddress(const void* host, uint32_t& linear) const {
  const Impl& impl = *impl_;
  const auto* byte = static_cast<const uint8_t*>(host);
  if (InRange(host, impl.base, kAddressSpaceSize)) {
    linear = uint32_t(byte - impl.base);
    return true;
  }
  if (impl.views.containsReadView(host)) {
    linear = kWindowAreaBase + uint32_t(byte - impl.views.readView());
    return true;
  }
  const FramebufferView* framebuffer = impl.views.existingFramebuffer();
  if (impl.framebuffer_mapped && framebuffer != nullptr && framebuffer->contains(host)) {
    linear = impl.framebuffer_base + uint32_t(byte - framebuffer->begin());
    return true;
  }
  return false;
}

uint8_t AddressSpace::readByte(uint32_t linear) const {
  const Impl& impl = *impl_;
  impl.checkRange(linear, 1);
  if (InWindowArea(linear)) {
    const int64_t offset = impl.windowOffset(linear, svga::MemoryAccess::read);
    return offset < 0 ? kFloatingBusByte : impl.video_memory.read(uint32_t(offset));
  }
  // Window addresses must not get this far: the second mapping has ordinary RAM there, not video
  // memory.
  return impl.machine_view.begin()[linear];
}

uint16_t AddressSpace::readWord(uint32_t linear) const {
  impl_->checkRange(linear, 2);
  // Low byte first: 34h, 12h read as 1234h. Each byte is resolved on its own, so a word may cross
  // a window page or the edge of the window area.
  return uint16_t(readByte(linear) | readByte(linear + 1) << 8);
}

uint32_t AddressSpace::readDword(uint32_t linear) const {
  impl_->checkRange(linear, 4);
  return uint32_t(readWord(linear)) | uint32_t(readWord(linear + 2)) << 16;
}

void AddressSpace::writeByte(uint32_t linear, uint8_t value) {
  Impl& impl = *impl_;
  impl.checkRange(linear, 1);
  if (InWindowArea(linear)) {
    const int64_t offset = impl.windowOffset(linear, svga::MemoryAccess::write);
    if (offset >= 0) impl.video_memory.write(uint32_t(offset), value);
    return;
  }
  impl.machine_view.begin()[linear] = value;
}

void AddressSpace::writeWord(uint32_t linear, uint16_t value) {
  // Checks the whole word first, so a write at 10FFFFh throws before its first byte is stored.
  impl_->checkRange(linear, 2);
  writeByte(linear, uint8_t(value));
  writeByte(linear + 1, uint8_t(value >> 8));
}

void AddressSpace::writeDword(uint32_t linear, uint32_t value) {
  impl_->checkRange(linear, 4);
  writeWord(linear, uint16_t(value));
  writeWord(linear + 2, uint16_t(value >> 16));
}

void AddressSpace::setWindowMap(const WindowMap& map) { impl_->views.setWindowMap(map); }

const WindowMap& AddressSpace::windowMap() const { return impl_->views.windowMap(); }

void AddressSpace::synchronize() { impl_->views.synchronize(); }

uint32_t AddressSpace::mapPhysical(uint32_t physical, uint32_t size) {
  Impl& impl = *impl_;
  if (impl.framebuffer_base == 0 || size == 0) return 0;
  const uint64_t end = uint64_t(physical) + size;
  // A request may span the full aperture even if video memory is smaller; hostAddress still
  // resolves only offsets below the video memory size.
  const uint64_t aperture = std::max<uint64_t>(impl.video_memory.size(), kFramebufferApertureBytes);
  if (physical < impl.framebuffer_base || end > uint64_t(impl.framebuffer_base) + aperture)
    return 0;
  // Comes before the flag is set, so an exception here does not leave the framebuffer marked as
  // mapped.
  impl.views.framebuffer();
  impl.framebuffer_mapped = true;
  return physical;
}

void AddressSpace::setFramebufferBase(uint32_t physical) {
  Impl& impl = *impl_;
  // The end may be exactly 4 GB: base FFC00000h with 4 MB of video memory passes. Base 0 skips
  // these checks.
  if (physical != 0 && (physical % kHostPageSize != 0 || physical < kAddressSpaceSize ||
                        uint64_t(physical) + impl.video_memory.size() > kLinearLimit)) {
    throw std::invalid_argument("framebuffer base " + std::to_string(physical) +
                                " is unaligned, overlaps the first megabyte or leaves no room "
                                "for video memory below 4 GB");
  }
  // Setting the same base again keeps the existing mapping and the addresses already handed out.
  if (physical == impl.framebuffer_base) return;
  impl.views.dropFramebuffer();
  // The program has to call mapPhysical again before addresses at the new base resolve.
  impl.framebuffer_mapped = false;
  impl.framebuffer_base = physical;
}

VideoMemory& AddressSpace::videoMemory() { return impl_->video_memory; }

}  // namespace vpc
