// The PC's memory as the program sees it: the first megabyte plus 64 KB at one host base
// (RAM, the BIOS data area, the video BIOS ROM at C0000h), the windows at A0000h-BFFFFh
// with separate read and write views onto video memory, and linear framebuffer mappings
// above 1 MB.
//
// Layout from the base: RAM 0-9FFFFh; the window area A0000h-BFFFFh (the write view; the
// read view is a separate host region); the video BIOS ROM C0000h-C7FFFh, read-only to the
// program; RAM C8000h-EFFFFh; the system BIOS area F0000h-FFFFFh, read-only to the
// program; RAM 100000h-10FFFFh. Inaccessible guard pages lie below linear 0 and above
// 10FFFFh. How the views stay coherent is described in video_views.h and
// docs/memory-model.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "machine/memory/video_memory.h"
#include "machine/memory/window_map.h"
#include "svga/platform/machine.h"

namespace vpc {

inline constexpr uint32_t kConventionalTop = 0xA0000;
inline constexpr uint32_t kRomBase = 0xC0000;
inline constexpr uint32_t kRomMaxSize = 0x8000;  // the video BIOS ROM, C0000h-C7FFFh
inline constexpr uint32_t kSystemBiosBase = 0xF0000;
inline constexpr uint32_t kSystemBiosSize = 0x10000;
inline constexpr uint32_t kAddressSpaceSize = 0x110000;  // 1 MB + 64 KB

class AddressSpace {
 public:
  // `rom` is copied to C0000h, padded with FFh to 32 KB, and made read-only there; a ROM
  // image above 32 KB throws std::invalid_argument. One address space per video memory.
  AddressSpace(VideoMemory& vram, std::span<const uint8_t> rom);
  ~AddressSpace();
  AddressSpace(const AddressSpace&) = delete;
  AddressSpace& operator=(const AddressSpace&) = delete;

  // Host address of linear 0.
  uint8_t* base();
  // A window address gives the read or the write view as asked, even for a page the map
  // leaves empty (touching that page faults); a framebuffer address gives its mapping once
  // `mapPhysical` has made it; anything else outside the first 1 MB + 64 KB is nullptr.
  uint8_t* hostAddress(uint32_t linear, svga::MemoryAccess access);
  bool linearAddress(const void* host, uint32_t& linear) const;

  // Machine-side access to RAM and ROM (the BIOS data area, DOS memory, the ROM image).
  // These bypass the write protection of the ROM; window addresses go to video memory as
  // the map says (an empty page reads FFh and ignores writes). Addresses at or above
  // 110000h (also for the last byte of a word or dword) throw std::out_of_range.
  uint8_t readByte(uint32_t linear) const;
  uint16_t readWord(uint32_t linear) const;
  uint32_t readDword(uint32_t linear) const;
  void writeByte(uint32_t linear, uint8_t value);
  void writeWord(uint32_t linear, uint16_t value);
  void writeDword(uint32_t linear, uint32_t value);

  // Installs what the windows show, at once (the pages that change are copied). Cheap when
  // the map did not change.
  void setWindowMap(const WindowMap& map);
  const WindowMap& windowMap() const;

  // Makes video memory hold every byte written through any view, and every view show
  // what video memory holds. Called at every port access and interrupt call, and before
  // the renderer reads video memory; costs a few instructions when nothing is pending.
  void synchronize();

  // DPMI 0800h for the card's linear framebuffer: the linear address at which the range
  // appears (identity mapping), or 0 when [physical, physical + size) is empty or does not
  // lie inside the framebuffer set with `setFramebufferBase`.
  uint32_t mapPhysical(uint32_t physical, uint32_t size);
  // Tells the memory where the card decodes its framebuffer (0 = no framebuffer). The base
  // must be 4 KB aligned, above 10FFFFh and leave room for all of video memory below 4 GB;
  // otherwise std::invalid_argument. A new base drops the mapping of the old one.
  void setFramebufferBase(uint32_t physical);

  VideoMemory& videoMemory();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vpc
