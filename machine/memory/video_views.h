// Who holds the newest bytes of video memory, and the hand-overs between them.
//
// The windows are copies (window_views.h); the linear framebuffer and the renderer's
// `VideoMemory::data()` are the canonical bytes themselves. The rules kept here:
// - Windows open (the usual state): the slots may hold bytes the program wrote that video
//   memory lacks. The framebuffer is inaccessible. The machine's own accesses are coherent
//   with the slots at once, with no port access between: a byte read (`VideoMemory::read`)
//   comes from the slot that holds its page, a bulk read (const `data()`) first writes the
//   writable slots back, and writes (`write`, `fill`) go to the slots as well.
// - Framebuffer open: the program touched the framebuffer; the windows were written back
//   and made inaccessible. Touching a window again copies its pages in afresh, closes the
//   framebuffer and opens the windows. Both hand-overs run in the fault handler, so each
//   costs a fault and a few protection changes and happens only when the program switches.
// - A writable `data()` pointer handed to the machine (a bulk write the views cannot see)
//   closes the windows the same way; they reopen at the next synchronize, or at the
//   program's next touch if that comes first.
// A bank change never waits for a fault: the map is applied at once by copying.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "machine/memory/fault_dispatch.h"
#include "machine/memory/framebuffer_view.h"
#include "machine/memory/video_memory.h"
#include "machine/memory/window_map.h"
#include "machine/memory/window_views.h"

namespace vpc {

class VideoViews final : public VideoMemoryClient, public FaultHandler {
 public:
  VideoViews(VideoMemory& video_memory, uint8_t* write_view);
  ~VideoViews();
  VideoViews(const VideoViews&) = delete;
  VideoViews& operator=(const VideoViews&) = delete;

  void setWindowMap(const WindowMap& map);
  const WindowMap& windowMap() const { return map_; }

  // Runs at every port access: must stay a couple of instructions when nothing is pending.
  void synchronize() {
    if (reopen_windows_at_synchronize_) reopenAfterDirectWrite();
  }

  uint8_t* readView() const { return windows_.readView(); }
  bool containsReadView(const void* address) const { return windows_.containsReadView(address); }

  // The framebuffer view, mapped on first use.
  FramebufferView& framebuffer();
  const FramebufferView* existingFramebuffer() const { return framebuffer_.get(); }
  // Unmaps the framebuffer (its physical address changed); the windows take over.
  void dropFramebuffer();

  // VideoMemoryClient
  void beforeRead() override;
  const uint8_t& newestByte(uint32_t offset) const override;
  void beforeDirectWrite() override;
  void afterWrite(uint32_t offset, uint32_t length) override;

  // FaultHandler
  bool handleFault(void* address) override;

 private:
  void openWindows();
  void openFramebuffer();
  void closeWindows();
  void reopenAfterDirectWrite();

  VideoMemory& video_memory_;
  WindowViews windows_;
  std::unique_ptr<FramebufferView> framebuffer_;
  WindowMap map_;
  std::vector<int8_t> layout_scratch_;  // for ComputeWindowLayout
  bool reopen_windows_at_synchronize_ = false;
};

}  // namespace vpc
