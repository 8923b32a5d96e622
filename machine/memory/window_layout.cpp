#include "machine/memory/window_layout.h"

#include <stdexcept>
#include <string>

namespace vpc {

namespace {

int64_t VideoPage(int64_t offset, uint32_t video_pages) {
  if (offset < 0) return kNoVideoPage;
  if (offset % kWindowPageSize != 0) {
    throw std::invalid_argument("window offset " + std::to_string(offset) +
                                " is not a multiple of 4 KB");
  }
  return (offset / kWindowPageSize) % video_pages;
}

int FindSlot(const WindowLayout& layout, int64_t page) {
  for (int slot = 0; slot < kWindowSlots; ++slot) {
    if (layout.slot_page[slot] == page) return slot;
  }
  return kNoSlot;
}

}  // namespace

WindowLayout ComputeWindowLayout(const WindowMap& map, uint32_t video_pages) {
  if (video_pages == 0) throw std::invalid_argument("a window layout needs video memory");
  WindowLayout layout;
  for (int index = 0; index < kWindowPages; ++index) {
    const int64_t page = VideoPage(map.write_offset[index], video_pages);
    if (page == kNoVideoPage) continue;
    int slot = FindSlot(layout, page);
    if (slot == kNoSlot) {
      slot = index;
      layout.slot_page[slot] = page;
    }
    layout.write[index] = {slot, Protection::read_write};
  }
  for (int index = 0; index < kWindowPages; ++index) {
    const int64_t page = VideoPage(map.read_offset[index], video_pages);
    if (page == kNoVideoPage) continue;
    int slot = FindSlot(layout, page);
    if (slot == kNoSlot) {
      slot = kWindowPages + index;
      layout.slot_page[slot] = page;
    }
    const bool shares_write_slot = layout.write[index].slot == slot;
    layout.read[index] = {slot, shares_write_slot ? Protection::read_write : Protection::read};
  }
  return layout;
}

}  // namespace vpc
