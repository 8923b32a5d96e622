#include "machine/memory/window_views.h"

#include <algorithm>
#include <cstring>

namespace vpc {

namespace {

// Guard pages on each side of the read view: far more than any overrun of a window by
// one line or one word, and address space is cheap.
constexpr size_t kReadViewGuardBytes = 0x10000;
constexpr size_t kSlotBufferBytes = size_t(kWindowSlots) * kWindowPageSize;

// Through the C library's copy, which picks the vector code for this host; the compiler's
// inline expansion of a fixed 4 KB copy (rep movsq) is markedly slower on the hosts measured.
[[gnu::noipa]] void CopyPage(uint8_t* target, const uint8_t* source, size_t length) {
  std::memcpy(target, source, length);
}

bool ContinuesRun(const ViewPage& first, const ViewPage& candidate, int distance) {
  if (candidate.protection != first.protection) return false;
  if (first.slot == kNoSlot) return candidate.slot == kNoSlot;
  return candidate.slot == first.slot + distance;
}

}  // namespace

WindowViews::WindowViews(VideoMemory& video_memory, uint8_t* write_view)
    : video_memory_(video_memory),
      slot_memory_("vpc-window-slots", kSlotBufferBytes),
      slot_mapping_(slot_memory_.descriptor(), kSlotBufferBytes, Protection::read_write),
      slots_(slot_mapping_.begin()),
      read_region_(kReadViewGuardBytes + kWindowAreaSize + kReadViewGuardBytes),
      read_view_(read_region_.begin() + kReadViewGuardBytes),
      write_view_(write_view),
      slot_of_page_(video_memory.pages(), int8_t(kNoSlot)) {
  // Touch every slot once so that copies never take a first-touch fault later.
  std::memset(slots_, 0, kSlotBufferBytes);
  MapInaccessibleAt(write_view_, kWindowAreaSize);
}

WindowViews::~WindowViews() = default;

void WindowViews::install(const WindowLayout& next) {
  if (next == layout_) return;
  // The views are remapped before any byte moves, so that a mapping the host refuses leaves
  // everything as it was (the views put back, nothing copied) and ends the change there.
  remapChanged(layout_.write, next.write, write_view_, kWindowPages);
  try {
    remapChanged(layout_.read, next.read, read_view_, kWindowPages);
  } catch (...) {
    putBack(next.write, layout_.write, write_view_, kWindowPages);
    throw;
  }
  if (open_) moveContents(next);
  for (int32_t page : layout_.slot_page) {
    if (page != kNoVideoPage) slot_of_page_[size_t(page)] = int8_t(kNoSlot);
  }
  for (int index = 0; index < kWindowSlots; ++index) {
    const int32_t page = next.slot_page[index];
    if (page != kNoVideoPage) slot_of_page_[size_t(page)] = int8_t(index);
  }
  layout_ = next;
}

void WindowViews::moveContents(const WindowLayout& next) {
  const auto changes = [&](int index) { return layout_.slot_page[index] != next.slot_page[index]; };
  const auto leaves_dirty = [&](int index) {
    return layout_.slot_page[index] != kNoVideoPage && WindowLayout::writableSlot(index);
  };
  // A page entering one slot may still sit, newer than video memory, in another slot of
  // the write view (a window moved by less than its size). Then every page must be
  // written back before any is copied in; otherwise each slot is done in one go, which
  // keeps its page in the first-level cache between the two copies.
  bool entering_page_is_held = false;
  for (int index = 0; index < kWindowSlots && !entering_page_is_held; ++index) {
    const int32_t page = next.slot_page[index];
    if (page == kNoVideoPage || !changes(index)) continue;
    const int holder = slot_of_page_[size_t(page)];
    entering_page_is_held =
        holder != kNoSlot && holder != index && WindowLayout::writableSlot(holder);
  }
  const auto copy_out = [&](int index) {
    CopyPage(videoPage(layout_.slot_page[index]), slot(index), kWindowPageSize);
  };
  const auto copy_in = [&](int index) {
    CopyPage(slot(index), videoPage(next.slot_page[index]), kWindowPageSize);
  };
  if (!entering_page_is_held) {
    for (int index = 0; index < kWindowSlots; ++index) {
      if (!changes(index)) continue;
      if (leaves_dirty(index)) copy_out(index);
      if (next.slot_page[index] != kNoVideoPage) copy_in(index);
    }
    return;
  }
  for (int index = 0; index < kWindowSlots; ++index) {
    if (changes(index) && leaves_dirty(index)) copy_out(index);
  }
  for (int index = 0; index < kWindowSlots; ++index) {
    if (changes(index) && next.slot_page[index] != kNoVideoPage) copy_in(index);
  }
}

void WindowViews::remapChanged(const std::array<ViewPage, kWindowPages>& current,
                               const std::array<ViewPage, kWindowPages>& next, uint8_t* view,
                               int end) {
  int index = 0;
  try {
    while (index < end) {
      if (current[index] == next[index]) {
        ++index;
        continue;
      }
      const ViewPage& first = next[index];
      int run = 1;
      while (index + run < end && current[index + run] != next[index + run] &&
             ContinuesRun(first, next[index + run], run)) {
        ++run;
      }
      uint8_t* address = view + size_t(index) * kWindowPageSize;
      const size_t length = size_t(run) * kWindowPageSize;
      if (first.slot == kNoSlot) {
        MapInaccessibleAt(address, length);
      } else {
        MapSharedAt(address, length, slot_memory_.descriptor(),
                    uint32_t(first.slot) * kWindowPageSize,
                    open_ ? first.protection : Protection::none, Populate::yes);
      }
      index += run;
    }
  } catch (...) {
    putBack(next, current, view, index);
    throw;
  }
}

void WindowViews::putBack(const std::array<ViewPage, kWindowPages>& remapped,
                          const std::array<ViewPage, kWindowPages>& original, uint8_t* view,
                          int end) noexcept {
  try {
    remapChanged(remapped, original, view, end);
  } catch (...) {
    // Neither layout can be shown: a window would show the wrong bytes.
    AbortWithHostError("putting the window views back");
  }
}

void WindowViews::flush() {
  if (!open_) return;
  for (int index = 0; index < kWindowPages; ++index) {
    const int32_t page = layout_.slot_page[index];
    if (page != kNoVideoPage) CopyPage(videoPage(page), slot(index), kWindowPageSize);
  }
}

void WindowViews::close() {
  if (!open_) return;
  flush();
  if (!Protect(write_view_, kWindowAreaSize, Protection::none) ||
      !Protect(read_view_, kWindowAreaSize, Protection::none)) {
    AbortWithHostError("closing the window views");
  }
  open_ = false;
}

void WindowViews::reopen() {
  if (open_) return;
  for (int index = 0; index < kWindowSlots; ++index) {
    const int32_t page = layout_.slot_page[index];
    if (page != kNoVideoPage) CopyPage(slot(index), videoPage(page), kWindowPageSize);
  }
  restoreProtections(layout_.write, write_view_);
  restoreProtections(layout_.read, read_view_);
  open_ = true;
}

void WindowViews::restoreProtections(const std::array<ViewPage, kWindowPages>& pages,
                                     uint8_t* view) {
  int index = 0;
  while (index < kWindowPages) {
    const Protection protection = pages[index].protection;
    int run = 1;
    while (index + run < kWindowPages && pages[index + run].protection == protection) ++run;
    if (protection != Protection::none && !Protect(view + size_t(index) * kWindowPageSize,
                                                   size_t(run) * kWindowPageSize, protection)) {
      AbortWithHostError("reopening the window views");
    }
    index += run;
  }
}

void WindowViews::copyWritten(uint32_t offset, uint32_t length) {
  if (!open_ || length == 0) return;
  const uint32_t end = uint32_t(offset) + length;
  for (uint32_t page = offset / kWindowPageSize; page * kWindowPageSize < end; ++page) {
    const int index = slot_of_page_[size_t(page)];
    if (index == kNoSlot) continue;
    const uint32_t page_start = page * kWindowPageSize;
    const uint32_t from = std::max<uint32_t>(offset, page_start);
    const uint32_t to = std::min<uint32_t>(end, page_start + kWindowPageSize);
    std::memcpy(slot(index) + (from - page_start), video_memory_.data_ + from, size_t(to - from));
  }
}

bool WindowViews::isShownPage(const void* address) const {
  const auto byte = static_cast<const uint8_t*>(address);
  if (containsWriteView(address))
    return layout_.write[size_t(byte - write_view_) / kWindowPageSize].slot != kNoSlot;
  if (containsReadView(address))
    return layout_.read[size_t(byte - read_view_) / kWindowPageSize].slot != kNoSlot;
  return false;
}

}  // namespace vpc
