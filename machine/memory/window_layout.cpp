#include "machine/memory/window_layout.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace vpc {

namespace {

int32_t VideoPage(int64_t offset, uint32_t video_pages) {
  if (offset < 0) return kNoVideoPage;
  if ((offset & (kWindowPageSize - 1)) != 0) {
    throw std::invalid_argument("window offset " + std::to_string(offset) +
                                " is not a multiple of 4 KB");
  }
  const int64_t page = offset >> 12;
  // Cards hand over offsets already wrapped; a division per page would cost more than the
  // rest of the layout together.
  return int32_t(page < video_pages ? page : page % video_pages);
}

}  // namespace

WindowLayout ComputeWindowLayout(const WindowMap& map, uint32_t video_pages,
                                 std::span<int8_t> slot_of_page) {
  if (video_pages == 0 || slot_of_page.size() < video_pages)
    throw std::invalid_argument("a window layout needs video memory and a page table");
  // Every offset is checked before the table is touched, so a refused map leaves it empty.
  std::array<int32_t, kWindowPages> write_pages;
  std::array<int32_t, kWindowPages> read_pages;
  for (int index = 0; index < kWindowPages; ++index) {
    write_pages[index] = VideoPage(map.write_offset[index], video_pages);
    read_pages[index] = VideoPage(map.read_offset[index], video_pages);
  }
  WindowLayout layout;
  const auto place = [&](int32_t page, int preferred_slot) {
    int8_t& slot = slot_of_page[size_t(page)];
    if (slot == kNoSlot) {
      slot = int8_t(preferred_slot);
      layout.slot_page[preferred_slot] = page;
    }
    return int(slot);
  };
  for (int index = 0; index < kWindowPages; ++index) {
    const int32_t page = write_pages[index];
    if (page != kNoVideoPage)
      layout.write[index] = {int8_t(place(page, index)), Protection::read_write};
  }
  for (int index = 0; index < kWindowPages; ++index) {
    const int32_t page = read_pages[index];
    if (page == kNoVideoPage) continue;
    const int slot = place(page, kWindowPages + index);
    const bool shares_write_slot = layout.write[index].slot == slot;
    layout.read[index] = {int8_t(slot),
                          shares_write_slot ? Protection::read_write : Protection::read};
  }
  // Leave the table as it was given: empty.
  for (int32_t page : layout.slot_page) {
    if (page != kNoVideoPage) slot_of_page[size_t(page)] = int8_t(kNoSlot);
  }
  return layout;
}

}  // namespace vpc
