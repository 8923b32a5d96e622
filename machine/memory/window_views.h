// The read and write views of the window area A0000h-BFFFFh.
//
// The windows are copies: each video-memory page a window shows lives in one 4 KB slot
// of a small shared buffer while it is shown (see window_layout.h), and every view page
// showing it maps that slot. A bank change copies the pages that leave a slot back to
// video memory and the pages that enter it in; remapping a view costs several times more
// on the host than copying its bytes (docs/memory-model.md has the figures).
//
// The write view is the window area of the base mapping (so segment * 16 + offset works);
// the read view is a separate 128 KB region between inaccessible guard pages. Pages the
// map leaves empty are inaccessible in both views.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/memory/host_mapping.h"
#include "machine/memory/video_memory.h"
#include "machine/memory/window_layout.h"

namespace vpc {

class WindowViews {
 public:
  // `write_view`: the 128 KB at A0000h of the base mapping, which this object maps.
  WindowViews(VideoMemory& video_memory, uint8_t* write_view);
  ~WindowViews();
  WindowViews(const WindowViews&) = delete;
  WindowViews& operator=(const WindowViews&) = delete;

  uint8_t* readView() const { return read_view_; }
  bool containsReadView(const void* address) const {
    return InRange(address, read_view_, kWindowAreaSize);
  }
  bool containsWriteView(const void* address) const {
    return InRange(address, write_view_, kWindowAreaSize);
  }

  // Open: the views are accessible as the layout says and the slots hold the newest bytes
  // of their pages. Closed: every view page is inaccessible and video memory holds
  // everything (the framebuffer or the machine is using it).
  bool isOpen() const { return open_; }

  // Shows a new layout: view pages whose slot or protection changed are remapped, then
  // pages leaving a slot are written back and pages entering it copied in (while open).
  // When the host refuses a mapping, the old layout stays whole and the failure is thrown.
  void install(const WindowLayout& layout);
  const WindowLayout& layout() const { return layout_; }

  // Writes the slots of the write view back to video memory (while open).
  void flush();
  // Flushes, then makes every view page inaccessible.
  void close();
  // Copies every shown page in afresh and restores the protections of the layout.
  // `close` and `reopen` run inside the fault handler: no allocation, no exceptions.
  void reopen();

  // The machine wrote [offset, offset + length) of video memory (no wrap): copy the bytes
  // into the slot showing them, if any (while open).
  void copyWritten(uint32_t offset, uint32_t length);
  // The byte at `offset` of video memory as it is now: in the write view's slot of its
  // page while open (the program may have written it there), else in video memory.
  const uint8_t& newestByte(uint32_t offset) const {
    const int index = slot_of_page_[offset / kWindowPageSize];
    if (open_ && WindowLayout::writableSlot(index)) return slot(index)[offset % kWindowPageSize];
    return video_memory_.data_[offset];
  }

  // True for an address in either view whose page the layout shows (not a guard page, not
  // an empty page of the map).
  bool isShownPage(const void* address) const;

 private:
  uint8_t* slot(int index) const { return slots_ + size_t(index) * kWindowPageSize; }
  uint8_t* videoPage(int32_t page) const {
    return video_memory_.data_ + size_t(page) * kWindowPageSize;
  }
  void moveContents(const WindowLayout& next);
  // Remaps the view pages below `end` that differ between the two. When the host refuses a
  // mapping, the pages already remapped are put back and the failure passed on.
  void remapChanged(const std::array<ViewPage, kWindowPages>& current,
                    const std::array<ViewPage, kWindowPages>& next, uint8_t* view, int end);
  void putBack(const std::array<ViewPage, kWindowPages>& remapped,
               const std::array<ViewPage, kWindowPages>& original, uint8_t* view, int end) noexcept;
  void restoreProtections(const std::array<ViewPage, kWindowPages>& pages, uint8_t* view);

  VideoMemory& video_memory_;
  SharedMemory slot_memory_;
  SharedMapping slot_mapping_;  // always writable, for copying
  uint8_t* slots_;
  HostReservation read_region_;
  uint8_t* read_view_ = nullptr;
  uint8_t* write_view_ = nullptr;
  WindowLayout layout_;
  // The slot showing each video-memory page, for the machine's writes.
  std::vector<int8_t> slot_of_page_;
  bool open_ = true;
};

}  // namespace vpc
