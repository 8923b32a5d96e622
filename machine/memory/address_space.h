// The PC's memory as the program sees it: the first megabyte plus 64 KB at one host base
// (RAM, the BIOS data area, the video BIOS ROM at C0000h), the windows at A0000h-BFFFFh
// with separate read and write views onto video memory, and linear framebuffer mappings
// above 1 MB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "machine/memory/video_memory.h"
#include "machine/memory/window_map.h"
#include "platform/machine.h"

namespace vpc {

inline constexpr uint32_t kConventionalTop = 0xA0000;
inline constexpr uint32_t kRomBase = 0xC0000;
inline constexpr uint32_t kRomMaxSize = 0x8000;   // the video BIOS ROM, C0000h-C7FFFh
inline constexpr uint32_t kAddressSpaceSize = 0x110000;  // 1 MB + 64 KB

class AddressSpace {
 public:
  // `rom` is copied to C0000h and made read-only there.
  AddressSpace(VideoMemory& vram, std::span<const uint8_t> rom);
  ~AddressSpace();
  AddressSpace(const AddressSpace&) = delete;
  AddressSpace& operator=(const AddressSpace&) = delete;

  // Host address of linear 0.
  uint8_t* base();
  uint8_t* hostAddress(uint32_t linear, svga::MemoryAccess access);
  bool linearAddress(const void* host, uint32_t& linear) const;

  // Machine-side access to RAM and ROM (the BIOS data area, DOS memory, the ROM image).
  // These bypass the write protection of the ROM; addresses must lie below 110000h.
  uint8_t readByte(uint32_t linear) const;
  uint16_t readWord(uint32_t linear) const;
  uint32_t readDword(uint32_t linear) const;
  void writeByte(uint32_t linear, uint8_t value);
  void writeWord(uint32_t linear, uint16_t value);
  void writeDword(uint32_t linear, uint32_t value);

  // Installs what the windows show. Cheap when the map did not change.
  void setWindowMap(const WindowMap& map);
  const WindowMap& windowMap() const;

  // Makes video memory hold every byte written through any view, and every view show
  // what video memory holds. Called at every port access and interrupt call, and before
  // the renderer reads video memory.
  void synchronize();

  // DPMI 0800h for the card's linear framebuffer: the linear address at which the whole
  // of video memory appears, or 0 when `physical` is not the framebuffer's base.
  uint32_t mapPhysical(uint32_t physical, uint32_t size);
  // Tells the memory where the card decodes its framebuffer (0 = no framebuffer).
  void setFramebufferBase(uint32_t physical);

  VideoMemory& videoMemory();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vpc
