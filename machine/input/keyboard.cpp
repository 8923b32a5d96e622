/*
 * Answers the keyboard ports and passes key presses through a ring buffer in PC memory. Head, tail
 * and bounds are read from that memory at each use, so a program that changes them is followed.
 * Entries that do not fit wait in a host-side queue, which is drained before a newer key is
 * stored, before a peek and after a pop, so keys keep their order.
 */
#include "machine/input/keyboard.h"

#include "machine/bios/bios_data_area.h"
#include "machine/input/scan_codes.h"
#include "machine/virtual_pc.h"

namespace vpc {
namespace {

// Status port 64h: bit 0 output buffer full, bit 2 self test passed, bit 4 keyboard not
// inhibited.
constexpr uint8_t kStatusOutputFull = 0x01;
constexpr uint8_t kStatusIdle = 0x14;

}  // namespace

void Keyboard::attach(PortBus& bus) {
  bus.attach(kDataPort, this);
  bus.attach(kStatusPort, this);
}

void Keyboard::reset() {
  memory_.writeWord(bda::kKeyboardBufferStart, bda::kKeyboardBufferStartOffset);
  memory_.writeWord(bda::kKeyboardBufferEnd, bda::kKeyboardBufferEndOffset);
  memory_.writeWord(bda::kKeyboardHead, bda::kKeyboardBufferStartOffset);
  memory_.writeWord(bda::kKeyboardTail, bda::kKeyboardBufferStartOffset);
  waiting_.clear();
  last_scan_ = 0;
  output_full_ = false;
}

uint8_t Keyboard::readPort(uint16_t port) {
  if (port == kStatusPort) return kStatusIdle | (output_full_ ? kStatusOutputFull : 0);
  // Taking the byte clears only the full bit; a second read returns the same scan code.
  output_full_ = false;
  return last_scan_;
}

Keyboard::Bounds Keyboard::bounds() const {
  const uint16_t start = memory_.readWord(bda::kKeyboardBufferStart);
  const uint16_t end = memory_.readWord(bda::kKeyboardBufferEnd);
  // Bounds a program cannot have meant give the standard buffer back.
  if (start >= end || end - start < 4 || (start & 1) || (end & 1)) {
    return {bda::kKeyboardBufferStartOffset, bda::kKeyboardBufferEndOffset};
  }
  return {start, end};
}

uint16_t Keyboard::advance(uint16_t offset, Bounds bounds) const {
  offset = static_cast<uint16_t>(offset + 2);
  // With bounds 1Eh and 3Eh, offset 3Ch advances to 3Eh and so wraps to 1Eh.
  return offset >= bounds.end ? bounds.start : offset;
}

bool Keyboard::storeInBuffer(uint16_t entry) {
  const Bounds limits = bounds();
  const uint16_t tail = memory_.readWord(bda::kKeyboardTail);
  const uint16_t next = advance(tail, limits);
  // Equal head and tail mean empty, so one word has to stay unused: 16 words hold 15 keys.
  if (next == memory_.readWord(bda::kKeyboardHead)) return false;  // full
  memory_.writeWord(bda::kBase + tail, entry);
  memory_.writeWord(bda::kKeyboardTail, next);
  return true;
}

void Keyboard::refill() {
  while (!waiting_.empty() && storeInBuffer(waiting_.front())) waiting_.pop_front();
}

void Keyboard::push(KeyStroke key) {
  uint8_t scan = key.scan;
  if (scan == 0) scan = ScanCodeForAscii(key.ascii);
  last_scan_ = scan;
  output_full_ = true;
  // A plain 'a' without a scan code gets 1Eh and is stored as 1E61h.
  const auto entry = static_cast<uint16_t>((scan << 8) | key.ascii);
  refill();
  // While older keys still wait, a new one must queue behind them or it would overtake them.
  if (!waiting_.empty() || !storeInBuffer(entry)) waiting_.push_back(entry);
}

bool Keyboard::hasKey() { return peek().has_value(); }

std::optional<uint16_t> Keyboard::peek() {
  refill();
  const uint16_t head = memory_.readWord(bda::kKeyboardHead);
  if (head == memory_.readWord(bda::kKeyboardTail)) return std::nullopt;
  return memory_.readWord(bda::kBase + head);
}

std::optional<uint16_t> Keyboard::pop() {
  const std::optional<uint16_t> entry = peek();
  if (!entry) return std::nullopt;
  const uint16_t head = memory_.readWord(bda::kKeyboardHead);
  memory_.writeWord(bda::kKeyboardHead, advance(head, bounds()));
  refill();
  return entry;
}

void Keyboard::flush() {
  // Without this, the next peek would refill the buffer with old keys.
  waiting_.clear();
  memory_.writeWord(bda::kKeyboardHead, memory_.readWord(bda::kKeyboardTail));
}

}  // namespace vpc
