// The VESA BIOS answers: a card whose BIOS answers as the input says (mode list, windows,
// granularity, sizes, segments, version, framebuffer, protected-mode interface, unchecked
// widths) under InitGraphics, SetS8Mode and drawing. The library either sets a mode and
// draws on it exactly what the same drawing gives in a memory image (when the answers are
// true of the chip), or fails with one of its result codes; it never crashes, hangs or
// writes outside the windows (guard pages fault), and graphics always close.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "machine/cards/bytes_personality.h"
#include "machine/cards/catalogue.h"
#include "machine/cards/generic_vesa_card.h"
#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "machine/virtual_pc.h"
#include "svga/modes/library_state.h"
#include "svga/svga.h"
#include "svga/targets/image_target.h"

namespace {

using svga::gs;

constexpr uint16_t kModes[] = {0x101, 0x100, 0x103, 0x105, 0x107, 0x102, 0x13};
constexpr uint16_t kWidths[] = {0, 0, 1024, 2048, 640, 4096};

// Lines in every direction, rectangles, boxes over bank ends and clipped at the edges,
// single pixels: all placed by `seed`.
void DrawFigure(uint8_t seed) {
  const int32_t w = gs.physx;
  const int32_t h = gs.physy;
  svga::ClearView(0);
  for (int32_t i = 0; i < 8; ++i) {
    svga::DrawLine(w / 2, h / 2, (i * w) / 7, i % 2 == 0 ? 0 : h - 1, 16 + i + seed, 0);
  }
  for (int32_t i = 0; i < 4; ++i) {
    svga::DrawRectangle(i * 7, i * 5 + seed % 13, w - 1 - i * 9, h - 1 - i * 3, 64 + i, 0);
  }
  svga::FillBox(w / 5, h / 3, (4 * w) / 5, h / 3 + 40 + seed % 32, 100);
  svga::FillBox(w - 70, 10, w + 30, h / 2, 101);
  for (int32_t y = 0; y < h; y += 7) gs.routines.putPixel((y * 13 + seed) % w, y, 200 + (y & 31));
}

// The figure as a memory image of the view's size.
std::vector<uint8_t> DrawIntoImage(uint8_t seed) {
  const int32_t w = gs.physx;
  const int32_t h = gs.physy;
  std::vector<uint8_t> block(svga::image_header::kHeaderBytes + size_t(w) * size_t(h), 0);
  auto* image = reinterpret_cast<svga::ImageRecord*>(block.data());
  svga::image_header::Write(image, w, h, 8);
  if (gs.routines.drawToImage(image) != svga::kTargetDone) std::abort();
  DrawFigure(seed);
  if (gs.routines.drawToScreen() != svga::kTargetDone) std::abort();
  return std::vector<uint8_t>(block.begin() + svga::image_header::kHeaderBytes, block.end());
}

void CheckScreen(vpc::VirtualPc& pc, const std::vector<uint8_t>& expected) {
  pc.memory().synchronize();
  const auto& vram = static_cast<const vpc::VideoMemory&>(pc.memory().videoMemory());
  for (int32_t y = 0; y < gs.physy; ++y) {
    for (int32_t x = 0; x < gs.physx; ++x) {
      const size_t at = size_t(y) * size_t(gs.bpr) + size_t(x);
      if (at >= vram.size()) std::abort();  // the mode does not fit its memory
      if (vram.data()[at] != expected[size_t(y) * size_t(gs.physx) + size_t(x)]) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vpc::ByteReader reader({data, size});
  const vpc::VesaPersonality personality = vpc::PersonalityFromBytes(reader);
  const bool follows = vpc::ChipFollows(personality.windows);
  const vpc::CardEntry* entry = vpc::FindCard("vesa");
  if (entry == nullptr) std::abort();
  vpc::MachineConfig config;
  config.card = "vesa";
  config.vram_kb = entry->vram_sizes_kb[reader.byte() % entry->vram_sizes_kb.size()];
  config.make_card = [&personality](uint32_t vram_kb) {
    return vpc::CreateGenericVesaCard(personality, vram_kb);
  };
  const int32_t mode = kModes[reader.byte() % std::size(kModes)];
  const uint8_t options = reader.byte();
  const int32_t width = kWidths[reader.byte() % std::size(kWidths)];
  const uint8_t seed = reader.byte();

  svga::ResetLibraryState();
  std::string error;
  std::unique_ptr<vpc::VirtualPc> pc = vpc::VirtualPc::Create(config, error);
  if (pc == nullptr) std::abort();
  svga::AttachMachine(pc.get());
  gs.lib_flags |= svga::kLibSkipBenchmark;
  if (options & 1) gs.lib_flags |= svga::kLibUseLinearFramebuffer;

  const int32_t init = svga::InitGraphics();
  if (init != svga::kInitDone && init != svga::kInitNoModeList) std::abort();
  if (init == svga::kInitDone) {
    const int32_t set = svga::SetS8Mode(mode, width);
    if (set < svga::kSetModeDone || set > svga::kSetModeNoWindows) std::abort();
    if (set == svga::kSetModeDone) {
      if (gs.physx <= 0 || gs.physy <= 0 || gs.bpr < gs.physx) std::abort();
      DrawFigure(seed);
      const std::vector<uint8_t> expected = DrawIntoImage(seed);
      if (follows) CheckScreen(*pc, expected);
    }
    svga::CloseGraphics();
  }
  svga::ResetLibraryState();
  svga::AttachMachine(nullptr);
  return 0;
}
