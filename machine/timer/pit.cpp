/*
 * Derives the count, output and terminal counts of three timer channels from the ticks elapsed
 * since each was loaded. Port writes reach `loadCount`, which starts a run or, in a running
 * periodic mode, leaves a pending reload. Entry points that look at a channel at the current tick
 * call `settle` first, so a pending reload whose tick has passed becomes the current one before
 * the const helpers do their arithmetic. Changes to channel 0 end in `scheduleNextEvent`, whose
 * cached time lets `update` skip `raiseDueInterrupt` until an edge is due.
 */
#include "machine/timer/pit.h"

#include <algorithm>
#include <limits>

namespace vpc {
namespace {

constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
constexpr uint8_t kReadBack = 3;             // control word bits 7-6
constexpr uint8_t kReadBackNoCount = 0x20;   // read-back bit 5 clear: latch the counts
constexpr uint8_t kReadBackNoStatus = 0x10;  // read-back bit 4 clear: latch the status

bool Periodic(uint8_t mode) { return mode == 2 || mode == 3; }
bool GateTriggered(uint8_t mode) { return mode == 1 || mode == 5; }

uint32_t Modulus(bool bcd) { return bcd ? 10000 : 65536; }

// Digits above 9 wrap within their own place, so 1Ah gives 1 * 10 + 0 = 10 and the result stays
// within 0 to 9999.
uint32_t FromBcd(uint16_t value) {
  uint32_t result = 0;
  for (int shift = 12; shift >= 0; shift -= 4)
    result = result * 10 + ((value >> shift) & 0x0F) % 10;
  return result;
}

// Holds four digits only; `countAt` reduces the value below 10000 before it calls this.
uint16_t ToBcd(uint32_t value) {
  uint16_t result = 0;
  for (int shift = 0; shift <= 12; shift += 4) {
    result |= static_cast<uint16_t>((value % 10) << shift);
    value /= 10;
  }
  return result;
}

}  // namespace

Pit::Pit(const Clock& clock, Pic& pic) : clock_(clock), pic_(pic) { reset(); }

void Pit::attach(PortBus& bus) {
  for (uint16_t port = kChannel0Port; port <= kControlPort; ++port) bus.attach(port, this);
}

void Pit::reset() {
  const uint64_t now = clock_.ticks();
  for (Channel& channel : channels_) {
    channel = Channel{};
    // A default Channel is stopped, so each has to be started here for the power-on state to
    // count.
    channel.counting = true;
    channel.start_tick = now;
  }
  edge_owed_ = false;
  scheduleNextEvent();
}

// Has to run before the channel's state is used for `now`. The new run starts at the takeover tick
// and not at `now`, so a late call loses no phase: with the takeover at tick 200, a new reload of
// 50 and a call at 270, the phase is 20 and the count 30.
void Pit::settle(Channel& channel, uint64_t now) {
  if (!channel.next_reload || now < channel.next_reload_tick) return;
  // Checked while `reload` still holds the old value, because clearing `edges_reported` below
  // would otherwise forget an edge for which IRQ0 was not raised yet.
  if (&channel == &channels_[0] &&
      edgesAt(channel, channel.next_reload_tick) > channel.edges_reported) {
    edge_owed_ = true;
  }
  channel.start_tick = channel.next_reload_tick;
  channel.reload = *channel.next_reload;
  channel.next_reload.reset();
  channel.edges_reported = 0;
  channel.null_count = false;
}

uint64_t Pit::edgesAt(const Channel& channel, uint64_t now) const {
  if (!channel.counting || now < channel.start_tick) return 0;
  const uint64_t elapsed = now - channel.start_tick;
  // Completed periods: with a reload of 100, 230 elapsed ticks hold two edges.
  if (Periodic(channel.mode)) return elapsed / channel.reload;
  return elapsed >= channel.reload ? 1 : 0;  // modes 0 and 4: once, at the terminal count
}

void Pit::raiseDueInterrupt() {
  Channel& channel = channels_[0];
  const uint64_t now = clock_.ticks();
  settle(channel, now);
  const uint64_t edges = edgesAt(channel, now);
  if (edge_owed_ || edges > channel.edges_reported) {
    pic_.raise(0);
    // An owed edge can be raised while the channel is stopped and `edges` is 0; the maximum keeps
    // the tally from going back.
    channel.edges_reported = std::max(edges, channel.edges_reported);
    edge_owed_ = false;
  }
  scheduleNextEvent();
}

// A pending reload needs no case of its own: it takes over at the end of a period of the old
// reload, which is itself an edge, so the event computed here comes no later.
void Pit::scheduleNextEvent() {
  const Channel& channel = channels_[0];
  uint64_t tick = kNever;
  if (edge_owed_) {
    // Tick 0 has always passed, so the next `update` raises the owed edge.
    tick = 0;
  } else if (channel.counting) {
    if (Periodic(channel.mode)) {
      // With a start at tick 1000, a reload of 100 and two edges reported, the next edge is at
      // tick 1300.
      tick = channel.start_tick + channel.reload * (channel.edges_reported + 1);
    } else if (channel.edges_reported == 0) {
      tick = channel.start_tick + channel.reload;
    }
  }
  // `kNever` is a marker and not a tick, so it bypasses the conversion.
  next_event_ns_ = tick == kNever ? kNever : TicksToNanoseconds(tick);
}

// Expects a settled channel. A stopped one shows its reload unchanged. The divisions rely on
// `loadCount` never storing a reload of 0.
uint16_t Pit::countAt(const Channel& channel, uint64_t now) const {
  uint32_t value = channel.reload;
  if (channel.counting && now >= channel.start_tick) {
    const uint64_t elapsed = now - channel.start_tick;
    const uint32_t reload = channel.reload;
    const auto phase = static_cast<uint32_t>(elapsed % reload);
    switch (channel.mode) {
      // Runs from `reload` down to 1: with a reload of 100 and 230 ticks elapsed the phase is 30
      // and the count 70.
      case 2: value = reload - phase; break;
      case 3:
        // Steps of two; an odd reload spends one tick longer in the high half.
        if (reload % 2 == 0) {
          // A reload of 10 gives 10, 8, 6, 4, 2 in each half of the period.
          value = reload - 2 * (phase % (reload / 2));
        } else {
          const uint32_t high_half = (reload + 1) / 2;
          // A reload of 5 gives 4, 2, 0 in the high half and 4, 2 in the low half.
          value = (reload - 1) - 2 * (phase < high_half ? phase : phase - high_half);
        }
        break;
      default: {  // 0 and 4 wrap through the whole counter after the terminal count
        const uint32_t modulus = Modulus(channel.bcd);
        // The modulus is added first so that the unsigned subtraction cannot go below zero: a
        // binary reload of 5 after 7 ticks gives 65534.
        value = static_cast<uint32_t>((reload + modulus - elapsed % modulus) % modulus);
        break;
      }
    }
  }
  value %= Modulus(channel.bcd);  // the full count reads as 0
  return channel.bcd ? ToBcd(value) : static_cast<uint16_t>(value);
}

bool Pit::outputAt(const Channel& channel, uint64_t now) const {
  // Before a count runs, mode 0 holds its output low and the other modes hold it high.
  if (!channel.counting || now < channel.start_tick) return channel.mode != 0;
  const uint64_t elapsed = now - channel.start_tick;
  const uint32_t reload = channel.reload;
  switch (channel.mode) {
    case 0: return elapsed >= reload;
    case 4: return elapsed != reload;
    // Low for the last tick of each period. A reload of 1 would make every tick the last one, so
    // the output stays high.
    case 2: return reload == 1 || elapsed % reload != reload - 1;
    // Splits the period as `countAt` does: a reload of 5 is high for three ticks and low for two.
    case 3: return elapsed % reload < (reload + 1) / 2;
    default: return true;
  }
}

// Bit 7 is the output, bit 6 the null count, bits 5-4 the access, bits 3-1 the mode and bit 0 BCD.
// Right after `reset` this gives B6h.
uint8_t Pit::status(const Channel& channel, uint64_t now) const {
  return static_cast<uint8_t>(
      (outputAt(channel, now) ? 0x80 : 0) | (channel.null_count ? 0x40 : 0) |
      (static_cast<uint8_t>(channel.access) << 4) | (channel.mode << 1) | (channel.bcd ? 1 : 0));
}

// Not const, since `settle` may install a pending reload. The index is not checked and must be 0
// to 2.
uint16_t Pit::count(int channel) {
  const uint64_t now = clock_.ticks();
  settle(channels_[channel], now);
  return countAt(channels_[channel], now);
}

uint32_t Pit::reload(int channel) {
  settle(channels_[channel], clock_.ticks());
  return channels_[channel].reload;
}

bool Pit::output(int channel) {
  const uint64_t now = clock_.ticks();
  settle(channels_[channel], now);
  return outputAt(channels_[channel], now);
}

uint8_t Pit::readPort(uint16_t port) {
  if (port == kControlPort) return 0xFF;  // the control register cannot be read
  return readCount(channels_[port - kChannel0Port]);
}

void Pit::writePort(uint16_t port, uint8_t value) {
  if (port == kControlPort) {
    control(value);
  } else {
    writeCount(channels_[port - kChannel0Port], value);
  }
}

void Pit::control(uint8_t value) {
  const uint8_t select = value >> 6;
  if (select == kReadBack) {
    readBack(value);
    return;
  }
  Channel& channel = channels_[select];
  const auto access = static_cast<Access>((value >> 4) & 0x03);
  if (access == Access::latch) {
    // A second latch command before the first was read changes nothing, so the program gets the
    // count of the first.
    if (!channel.latched_count) {
      channel.latched_count = count(select);
      channel.latched_high_next = false;
    }
    return;
  }
  // Done while the mode and the pending count still describe the old run, so an edge at a takeover
  // that has passed is noted before `next_reload` is dropped.
  settle(channel, clock_.ticks());
  uint8_t mode = (value >> 1) & 0x07;
  if (mode > 5) mode -= 4;  // 6 and 7 are aliases of 2 and 3
  channel.mode = mode;
  channel.access = access;
  channel.bcd = (value & 0x01) != 0;
  // A control word stops the channel until its new count is written.
  channel.counting = false;
  channel.next_reload.reset();
  channel.write_high_next = false;
  channel.read_high_next = false;
  channel.latched_count.reset();
  channel.latched_status.reset();
  channel.null_count = true;
  if (select == 0) scheduleNextEvent();
}

void Pit::readBack(uint8_t value) {
  // One reading of the clock serves every selected channel, so their latched values belong to the
  // same instant.
  const uint64_t now = clock_.ticks();
  for (int index = 0; index < kChannels; ++index) {
    // Bits 1 to 3 select channels 0 to 2. C2h, for example, latches both count and status of
    // channel 0.
    if (!(value & (0x02 << index))) continue;
    Channel& channel = channels_[index];
    settle(channel, now);
    if (!(value & kReadBackNoCount) && !channel.latched_count) {
      channel.latched_count = countAt(channel, now);
      channel.latched_high_next = false;
    }
    if (!(value & kReadBackNoStatus) && !channel.latched_status) {
      channel.latched_status = status(channel, now);
    }
  }
}

void Pit::writeCount(Channel& channel, uint8_t value) {
  switch (channel.access) {
    // A one-byte access leaves the other byte zero: 10h loads 16 as the low byte and 4096 as the
    // high byte in binary.
    case Access::low: loadCount(channel, value); return;
    case Access::high: loadCount(channel, uint32_t{value} << 8); return;
    case Access::low_high:
      if (!channel.write_high_next) {
        channel.written_low = value;
        channel.write_high_next = true;
        // In mode 0 the first byte already stops the count.
        if (channel.mode == 0) channel.counting = false;
        if (&channel == &channels_[0]) scheduleNextEvent();
      } else {
        channel.write_high_next = false;
        loadCount(channel, channel.written_low | (uint32_t{value} << 8));
      }
      return;
    // Not reached by a programmed channel: `control` handles a latch command without storing it as
    // the access.
    case Access::latch: return;
  }
}

void Pit::loadCount(Channel& channel, uint32_t value) {
  uint32_t reload = channel.bcd ? FromBcd(static_cast<uint16_t>(value)) : value;
  if (reload == 0) reload = Modulus(channel.bcd);
  const uint64_t now = clock_.ticks();
  // A pending reload that is already due must become current first, or the period end below would
  // be computed from the old start.
  settle(channel, now);
  if (channel.counting && Periodic(channel.mode)) {
    // Takes over at the end of the period that runs now.
    if (!channel.next_reload) {
      // Start 0, reload 100 and a write at tick 130 give one full period, so the takeover is at
      // tick 200.
      const uint64_t periods = (now - channel.start_tick) / channel.reload;
      channel.next_reload_tick = channel.start_tick + channel.reload * (periods + 1);
    }
    channel.next_reload = reload;
    channel.null_count = true;
  } else {
    channel.reload = reload;
    // Modes 1 and 5 keep the count but stay stopped, with the null count flag set, as no gate edge
    // arrives to load it.
    channel.null_count = GateTriggered(channel.mode);
    channel.counting = !GateTriggered(channel.mode);
    channel.start_tick = now;
    channel.edges_reported = 0;
  }
  if (&channel == &channels_[0]) scheduleNextEvent();
}

uint8_t Pit::readCount(Channel& channel) {
  // A latched status is read before a latched count, and both before the running counter.
  if (channel.latched_status) {
    const uint8_t value = *channel.latched_status;
    channel.latched_status.reset();
    return value;
  }
  uint16_t value = 0;
  bool high = false;
  if (channel.latched_count) {
    value = *channel.latched_count;
    switch (channel.access) {
      case Access::high:
        high = true;
        channel.latched_count.reset();
        break;
      case Access::low_high:
        high = channel.latched_high_next;
        channel.latched_high_next = !high;
        // The latch must outlast the low byte, so it is released only with the high one.
        if (high) channel.latched_count.reset();
        break;
      default: channel.latched_count.reset(); break;
    }
  } else {
    // The two bytes are sampled at separate reads, so the count can move in between: low byte 00
    // from 0100h, then high byte 00 from 00FFh. The latch command avoids this.
    const uint64_t now = clock_.ticks();
    settle(channel, now);
    value = countAt(channel, now);
    if (channel.access == Access::high) high = true;
    if (channel.access == Access::low_high) {
      high = channel.read_high_next;
      channel.read_high_next = !high;
    }
  }
  return static_cast<uint8_t>(high ? value >> 8 : value);
}

}  // namespace vpc
