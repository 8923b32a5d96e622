// Which host page shows which video-memory page: the plan the window views are mapped by.
//
// Every distinct video-memory page that a window shows gets one 4 KB slot of a small
// shared buffer, and every view page that shows it maps that slot, so views of the same
// bytes are one memory at once. Slots 0-31 belong to the write view (write page i uses
// slot i unless an earlier write page shows the same video memory); slots 32-63 hold
// pages that only the read view shows. A read page is writable only where it shares its
// slot with the write page at the same address, as the hardware would route the write;
// elsewhere a write through the read view faults instead of vanishing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "machine/memory/host_mapping.h"
#include "machine/memory/window_map.h"

namespace vpc {

inline constexpr int kWindowSlots = 2 * kWindowPages;
inline constexpr int kNoSlot = -1;
inline constexpr int32_t kNoVideoPage = -1;

// Kept small: a bank change builds, compares and copies a whole layout.
struct ViewPage {
  int8_t slot = kNoSlot;
  Protection protection = Protection::none;
  friend bool operator==(const ViewPage&, const ViewPage&) = default;
};

struct WindowLayout {
  std::array<ViewPage, kWindowPages> read{};
  std::array<ViewPage, kWindowPages> write{};
  // The video-memory page (offset / 4 KB) each slot holds, or kNoVideoPage.
  std::array<int32_t, kWindowSlots> slot_page{};

  WindowLayout() { slot_page.fill(kNoVideoPage); }
  friend bool operator==(const WindowLayout&, const WindowLayout&) = default;

  // Slots of the write view may hold bytes the program wrote; the others never do.
  static bool writableSlot(int slot) { return slot >= 0 && slot < kWindowPages; }
};

// The layout for `map` on video memory of `video_pages` 4 KB pages. Offsets wrap at the
// end of video memory; an offset that is not a multiple of 4 KB throws
// std::invalid_argument (a card model that asks for it is wrong). `slot_of_page` is
// scratch space of at least `video_pages` entries, all kNoSlot, and is left so; it keeps
// a bank change free of searching and of clearing a table of its own.
WindowLayout ComputeWindowLayout(const WindowMap& map, uint32_t video_pages,
                                 std::span<int8_t> slot_of_page);

}  // namespace vpc
