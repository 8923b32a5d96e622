// Adapters described by the XGA BIOS extension of the video BIOS (4E00h, 4E01h).
#include <cstdint>
#include <cstring>

#include "svga/chips/chip_identity.h"
#include "svga/chips/chip_names.h"
#include "svga/chips/chip_setup.h"
#include "svga/chips/probes.h"
#include "svga/chips/video_bios.h"
#include "svga/platform/addresses.h"
#include "svga/platform/dos_memory.h"

namespace svga {
namespace {

constexpr int kExtensionInfo = 0x4E00;
constexpr int kAdapterInfo = 0x4E01;
constexpr uint32_t kSuccess = 0x004E;
constexpr uint32_t kBlockBytes = 256;
constexpr int kXbe = 91;

// The fields are put together byte by byte because some, such as the 32-bit one at 12h, do not lie
// on a multiple of their own size. Bytes FFh FFh give -1 here, not 65535.
int16_t Signed16(const uint8_t* at) { return static_cast<int16_t>(at[0] | at[1] << 8); }
uint32_t Unsigned32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The two blocks the BIOS fills must lie where real mode reaches them: one block of DOS
// memory for both, given back afterwards.
class BiosBlocks {
 public:
  BiosBlocks() {
    if (AllocDosMemory(2 * kBlockBytes, selector_, segment_) == 0) return;
    blocks_ = HostAddress(uint32_t(segment_) * 16, MemoryAccess::write);
    // The destructor frees only while blocks_ is set, so memory that was allocated but could not
    // be mapped has to be given back here.
    if (blocks_ == nullptr) FreeDosMemory(selector_);
  }
  ~BiosBlocks() {
    if (blocks_ != nullptr) FreeDosMemory(selector_);
  }
  // A copy would hold the same selector and free it a second time.
  BiosBlocks(const BiosBlocks&) = delete;
  BiosBlocks& operator=(const BiosBlocks&) = delete;

  uint8_t* extension() const { return blocks_; }
  uint8_t* adapter() const { return blocks_ + kBlockBytes; }
  bool usable() const { return blocks_ != nullptr; }

 private:
  uint16_t selector_ = 0;
  uint16_t segment_ = 0;
  uint8_t* blocks_ = nullptr;
};

}  // namespace

int ProbeXbe() {
  BiosBlocks blocks;
  if (!blocks.usable()) return 0;
  uint8_t* const info = blocks.extension();
  // Zeroing first means that a "VESA" found after the call was put there by the BIOS and is not
  // left over in the DOS memory.
  std::memset(info, 0, kBlockBytes);
  videoBiosCallBuf(kExtensionInfo, 0, 0, 0, info);
  // videoBiosCallBuf returns nothing itself; the AX the BIOS answered with is in VideoRegsIn. The
  // answer word and the signature must both be right before the count at 0Eh is used.
  if ((VideoRegsIn.ax & 0xFFFF) != kSuccess || std::memcmp(info, "VESA", 4) != 0) return 0;

  ChipIdentity& chip = chip_identity;
  int found = 0;
  const int adapters = Signed16(info + 0x0E);
  // A count of zero or below runs no pass and the probe returns 0. The adapter number goes to the
  // BIOS in CX.
  for (int number = 0; number < adapters; ++number) {
    uint8_t* const adapter = blocks.adapter();
    std::memset(adapter, 0, kBlockBytes);
    videoBiosCallBuf(kAdapterInfo, 0, number, 0, adapter);
    // An adapter that does not answer is passed over, so the fields of an earlier one stay in
    // place.
    if ((VideoRegsIn.ax & 0xFFFF) != kSuccess) continue;
    chip.ChipFamily = kFamilyXbe;
    // The size is counted in units of 64 KB: 16 gives 1024 KB.
    chip.VideoMemoryKb = Signed16(adapter + 0x2C) * 64;
    chip.ExtPort = Signed16(adapter + 0x10);
    chip.CoprocSegment = static_cast<int32_t>(Unsigned32(adapter + 0x0C));
    chip.ApertureBase = Unsigned32(adapter + 0x12);
    chip.ChipId = kXbe;
    chip.ChipSubversion = Signed16(info + 0x04);
    chip.ChipFlags |= kChipProbeBits07;
    chip.chipSetup = XbeSetup;
    found = 1;
  }
  return found;
}

}  // namespace svga
