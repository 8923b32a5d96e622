// The 8254 programmable interval timer at 40h-43h.
//
// Counts are derived from the clock instead of being stepped: a channel remembers when
// its counter was last loaded, and its count, its output and its terminal counts follow
// from `Clock::ticks()`. Channel 0 drives IRQ0 on the rising edges of its output.
//
// Modes 2 (rate generator) and 3 (square wave) repeat every `reload` input ticks; a count
// written while they run takes over at the next terminal count, a control word restarts
// the channel. Modes 0 and 4 count down once (one IRQ0) and then wrap. Modes 1 and 5 wait
// for a gate edge, which channels with their gate tied high never see, so they do not
// count. A reload of 0 means 65536 (10000 in BCD). The latch command and the 8254
// read-back command (counts and status) are supported.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "machine/clock.h"
#include "machine/port_bus.h"
#include "machine/timer/pic.h"

namespace vpc {

class Pit : public PortDevice {
 public:
  static constexpr uint16_t kChannel0Port = 0x40;
  static constexpr uint16_t kControlPort = 0x43;
  static constexpr int kChannels = 3;

  Pit(const Clock& clock, Pic& pic);

  void attach(PortBus& bus);
  // The state the BIOS programs at power-on: every channel in mode 3 with reload 65536.
  void reset();

  uint8_t readPort(uint16_t port) override;
  void writePort(uint16_t port, uint8_t value) override;

  // Raises IRQ0 if channel 0 reached a terminal count since the last call. Several
  // terminal counts in between make one request. Costs one comparison when none is due;
  // looks at the clock's recent reading (see Clock::recentNanoseconds).
  void update() {
    if (clock_.recentNanoseconds() >= next_event_ns_) raiseDueInterrupt();
  }

  // Internal state, for tests and the BIOS.
  uint16_t count(int channel);   // as a counter read would show it (0 for 65536)
  uint32_t reload(int channel);  // the count in use now (a pending one once its turn came)
  uint8_t mode(int channel) const { return channels_[channel].mode; }
  bool output(int channel);

 private:
  enum class Access : uint8_t { latch = 0, low = 1, high = 2, low_high = 3 };

  struct Channel {
    uint8_t mode = 3;
    Access access = Access::low_high;
    bool bcd = false;
    uint32_t reload = 65536;  // 1 .. 65536 (10000 in BCD)
    bool counting = false;
    uint64_t start_tick = 0;      // when the counter was loaded with `reload`
    uint64_t edges_reported = 0;  // output rising edges since start_tick already raised
    // A count written while a periodic mode runs, and the tick at which it takes over.
    std::optional<uint32_t> next_reload;
    uint64_t next_reload_tick = 0;
    // The two-byte write and read sequences of Access::low_high.
    uint8_t written_low = 0;
    bool write_high_next = false;
    bool read_high_next = false;
    // Latched count and status (read-back); a latch holds until it has been read.
    std::optional<uint16_t> latched_count;
    bool latched_high_next = false;
    std::optional<uint8_t> latched_status;
    bool null_count = false;  // a count was written and not yet loaded
  };

  void raiseDueInterrupt();
  void scheduleNextEvent();
  void control(uint8_t value);
  void readBack(uint8_t value);
  void writeCount(Channel& channel, uint8_t value);
  void loadCount(Channel& channel, uint32_t value);
  uint8_t readCount(Channel& channel);
  void settle(Channel& channel, uint64_t now);
  uint16_t countAt(const Channel& channel, uint64_t now) const;
  bool outputAt(const Channel& channel, uint64_t now) const;
  uint64_t edgesAt(const Channel& channel, uint64_t now) const;
  uint8_t status(const Channel& channel, uint64_t now) const;

  const Clock& clock_;
  Pic& pic_;
  std::array<Channel, kChannels> channels_{};
  // A pending reload took over (lazily, when an access noticed its tick had passed) at a
  // terminal count of channel 0 that IRQ0 has not been raised for yet.
  bool edge_owed_ = false;
  uint64_t next_event_ns_ = 0;
};

}  // namespace vpc
