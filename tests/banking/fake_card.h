// A banked card made of host memory, for drawing tests that need no machine.
//
// Video memory is a host array. The windows are separate host buffers at fixed addresses,
// as on the hardware: a bank switch writes the bytes of the window back to video memory
// and copies the new bank in (every switch is a port access, after which reads and writes
// through any window agree). Each window buffer sits between guard bytes, so a routine that
// runs past a window end is caught. A bank outside 0..max_bank is refused and counted, and
// every call of a bank routine is logged.
//
// FakeCard::Install puts the card into GraphicsState as a mode set would: geometry, view,
// windows, the bank routines, bank 0 mapped for both windows (the drawing tests install
// the routine set themselves).
// ImageScreen redirects drawing into a flat image the way drawing into a memory image does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "svga/banking/bank_tracking.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/util/power_of_two.h"

namespace draw_test {

enum class WindowLayout {
  single,    // one window for reads and writes (writeBankPtr == readBankPtr)
  separate,  // a read window and a write window, each with its own bank
};

struct CardShape {
  int32_t vram_bytes = 0;
  int32_t window_bytes = 0;
  int32_t granularity_bytes = 0;
  WindowLayout layout = WindowLayout::single;
};

enum class BankCallKind { one_window, write, read, both };

struct BankCall {
  BankCallKind kind;
  int32_t bank;
  friend bool operator==(const BankCall&, const BankCall&) = default;
};

class FakeCard {
 public:
  static constexpr int32_t kGuardBytes = 256;
  static constexpr uint8_t kGuardValue = 0xA5;

  explicit FakeCard(const CardShape& shape)
      : vram(static_cast<size_t>(shape.vram_bytes), 0),
        shape_(shape),
        write_storage_(static_cast<size_t>(shape.window_bytes + 2 * kGuardBytes), kGuardValue),
        read_storage_(shape.layout == WindowLayout::separate
                          ? static_cast<size_t>(shape.window_bytes + 2 * kGuardBytes)
                          : 0,
                      kGuardValue) {
    current_ = this;
    std::fill_n(writeWindow(), shape.window_bytes, 0);
    if (shape.layout == WindowLayout::separate) std::fill_n(readWindow(), shape.window_bytes, 0);
  }
  ~FakeCard() {
    if (current_ == this) current_ = nullptr;
  }
  FakeCard(const FakeCard&) = delete;
  FakeCard& operator=(const FakeCard&) = delete;

  std::vector<uint8_t> vram;
  std::vector<BankCall> calls;
  int32_t refused_banks = 0;

  const CardShape& shape() const { return shape_; }
  int32_t maxBank() const { return shape_.vram_bytes / shape_.granularity_bytes - 1; }

  // The mode set: `bpr` bytes per row over the whole video memory.
  void Install(int32_t bpr) {
    using svga::gs;
    gs.lib_flags = 0;
    gs.graph_on = 1;
    gs.color_bits = 8;
    gs.bpr = gs.screen_bpr = bpr;
    gs.logx = gs.screen_logx = gs.physx = bpr;
    gs.logy = gs.screen_logy = gs.physy = shape_.vram_bytes / bpr;
    gs.page_origin = 0;
    gs.vram_size = shape_.vram_bytes;
    gs.viewx1 = gs.viewy1 = 0;
    gs.viewx2 = gs.logx - 1;
    gs.viewy2 = gs.logy - 1;
    gs.bank_granularity = shape_.granularity_bytes;
    gs.bank_size = gs.screen_bank_size = shape_.window_bytes;
    gs.bank_mask = shape_.window_bytes - 1;
    gs.banks_per_window = shape_.window_bytes / shape_.granularity_bytes;
    gs.pow_adr_to_bank = svga::bits::Log2(shape_.granularity_bytes);
    gs.max_bank = maxBank();
    gs.w_window = gs.screen_w_window = writeWindow();
    gs.r_window = gs.screen_r_window =
        shape_.layout == WindowLayout::separate ? readWindow() : writeWindow();
    if (shape_.layout == WindowLayout::single) {
      gs.writeBankPtr = gs.readBankPtr = &OneWindowBank;
      gs.bothBankPtr = &OneWindowBoth;
    } else {
      gs.writeBankPtr = &WriteBank;
      gs.readBankPtr = &ReadBank;
      gs.bothBankPtr = &BothBanks;
    }
    svga::setBothBanks(0);
    calls.clear();
  }

  // Back from drawing into an image: the screen's geometry and windows again, the banks as
  // they were left (the hardware did not move meanwhile).
  void Resume() {
    using svga::gs;
    gs.lib_flags &= ~svga::kLibDrawToImage;
    gs.bpr = gs.screen_bpr;
    gs.logx = gs.screen_logx;
    gs.logy = gs.screen_logy;
    gs.w_window = gs.screen_w_window;
    gs.r_window = gs.screen_r_window;
    gs.bank_size = gs.screen_bank_size;
    gs.bank_mask = gs.bank_size - 1;
    gs.w_win_start = gs.w_bank << gs.pow_adr_to_bank;
    gs.w_win_end = gs.w_win_start + gs.bank_size;
    gs.r_win_start = gs.r_bank << gs.pow_adr_to_bank;
    gs.r_win_end = gs.r_win_start + gs.bank_size;
  }

  // Video memory as the last writes left it.
  const std::vector<uint8_t>& Screen() {
    WriteBack();
    return vram;
  }
  // After changing `vram` directly: show it in the windows.
  void Reload() {
    LoadWindow(writeWindow(), write_bank_);
    if (shape_.layout == WindowLayout::separate) LoadWindow(readWindow(), read_bank_);
  }

  bool GuardsIntact() const {
    return GuardIntact(write_storage_) &&
           (shape_.layout == WindowLayout::single || GuardIntact(read_storage_));
  }

  static FakeCard* current() { return current_; }

 private:
  uint8_t* writeWindow() { return write_storage_.data() + kGuardBytes; }
  uint8_t* readWindow() { return read_storage_.data() + kGuardBytes; }

  static bool GuardIntact(const std::vector<uint8_t>& storage) {
    const auto guard = [](auto first, auto last) {
      return std::all_of(first, last, [](uint8_t b) { return b == kGuardValue; });
    };
    return guard(storage.begin(), storage.begin() + kGuardBytes) &&
           guard(storage.end() - kGuardBytes, storage.end());
  }

  // Window bytes map onto video memory from bank * granularity on, wrapping at its end as
  // the address lines of a card do. Calls `copy(window index, video index, length)` for
  // each unwrapped piece.
  template <class Copy>
  void ForEachPiece(int32_t bank, Copy copy) const {
    const size_t size = vram.size();
    size_t video = (static_cast<size_t>(bank) * shape_.granularity_bytes) % size;
    size_t done = 0;
    while (done < static_cast<size_t>(shape_.window_bytes)) {
      const size_t piece = std::min(shape_.window_bytes - done, size - video);
      copy(done, video, piece);
      done += piece;
      video = 0;
    }
  }
  void LoadWindow(uint8_t* window, int32_t bank) {
    ForEachPiece(bank, [&](size_t at, size_t video, size_t length) {
      std::memcpy(window + at, vram.data() + video, length);
    });
  }
  void WriteBack() {
    uint8_t* const window = writeWindow();
    ForEachPiece(write_bank_, [&](size_t at, size_t video, size_t length) {
      std::memcpy(vram.data() + video, window + at, length);
    });
  }

  bool Accept(int32_t bank) {
    if (bank >= 0 && bank <= maxBank()) return true;
    ++refused_banks;
    return false;
  }
  void MoveWrite(int32_t bank) {
    WriteBack();
    write_bank_ = bank;
    LoadWindow(writeWindow(), bank);
  }
  void MoveRead(int32_t bank) {
    WriteBack();
    read_bank_ = bank;
    LoadWindow(readWindow(), bank);
  }

  static void OneWindowBank(int32_t bank) {
    current_->calls.push_back({BankCallKind::one_window, bank});
    if (current_->Accept(bank)) current_->MoveWrite(bank);
  }
  static void OneWindowBoth(int32_t bank) {
    current_->calls.push_back({BankCallKind::both, bank});
    if (current_->Accept(bank)) current_->MoveWrite(bank);
  }
  static void WriteBank(int32_t bank) {
    current_->calls.push_back({BankCallKind::write, bank});
    if (current_->Accept(bank)) current_->MoveWrite(bank);
  }
  static void ReadBank(int32_t bank) {
    current_->calls.push_back({BankCallKind::read, bank});
    if (current_->Accept(bank)) current_->MoveRead(bank);
  }
  static void BothBanks(int32_t bank) {
    current_->calls.push_back({BankCallKind::both, bank});
    if (!current_->Accept(bank)) return;
    current_->MoveWrite(bank);
    current_->MoveRead(bank);
  }

  inline static FakeCard* current_ = nullptr;
  CardShape shape_;
  std::vector<uint8_t> write_storage_;
  std::vector<uint8_t> read_storage_;
  int32_t write_bank_ = 0;
  int32_t read_bank_ = 0;
};

// Drawing redirected into a flat image of width x height bytes, as drawing into a memory
// image sets the fields: both windows at the pixels, one "window" the size of the image,
// lib_flags bit 12 set so that no bank is ever switched.
class ImageScreen {
 public:
  ImageScreen(int32_t width, int32_t height)
      : pixels(static_cast<size_t>(width) * height, 0), width_(width), height_(height) {}

  std::vector<uint8_t> pixels;

  void Install() {
    using svga::gs;
    gs.graph_on = 1;
    gs.color_bits = 8;
    gs.w_window = gs.r_window = pixels.data();
    gs.bpr = gs.logx = width_;
    gs.logy = height_;
    gs.page_origin = 0;
    gs.viewx1 = gs.viewy1 = 0;
    gs.viewx2 = width_ - 1;
    gs.viewy2 = height_ - 1;
    gs.bank_size = width_ * height_;
    gs.bank_mask = gs.bank_size - 1;
    gs.w_win_start = gs.r_win_start = 0;
    gs.w_win_end = gs.r_win_end = gs.bank_size;
    gs.lib_flags |= svga::kLibDrawToImage;
  }

 private:
  int32_t width_;
  int32_t height_;
};

}  // namespace draw_test
