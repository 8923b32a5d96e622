// Cost of one VGA port access through the port bus: indexed register reads and writes,
// the status poll of a retrace wait, DAC programming and a card-owned port.
#include <benchmark/benchmark.h>

#include "machine/cards/vga_card.h"
#include "machine/clock.h"
#include "machine/memory/address_space.h"
#include "machine/memory/video_memory.h"
#include "machine/port_bus.h"
#include "machine/vga/vga_core.h"

namespace {

// Members are built in declaration order: memory needs video_memory and the card's ROM image, and
// core needs card, memory and clock, so keep that order.
struct Bench {
  Bench() : memory(video_memory, card.romImage()), core(card, memory, clock) {
    core.attach(bus);
    core.loadStandardMode(0x13);
  }
  vpc::VideoMemory video_memory{256 * 1024};
  vpc::VgaCard card{256};
  vpc::AddressSpace memory;
  vpc::Clock clock{vpc::ClockMode::virtual_time};
  vpc::VgaCore core;
  vpc::PortBus bus;
};

void BM_CrtcDataRead(benchmark::State& state) {
  Bench pc;
  // The index is selected once, outside the loop, so only the data port read is timed.
  pc.bus.write(0x3D4, 0x13);
  for (auto _ : state) benchmark::DoNotOptimize(pc.bus.read(0x3D5));
}
BENCHMARK(BM_CrtcDataRead);

void BM_SequencerIndexAndDataWrite(benchmark::State& state) {
  Bench pc;
  for (auto _ : state) {
    pc.bus.write(0x3C4, 0x02);
    pc.bus.write(0x3C5, 0x0F);
  }
  // Each iteration makes two port writes, so the item rate counts single accesses.
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SequencerIndexAndDataWrite);

void BM_InputStatusPoll(benchmark::State& state) {
  Bench pc;
  for (auto _ : state) {
    // The bus is not given the clock here, so the loop reports each access itself, and that call
    // is timed too.
    pc.clock.portAccess();
    benchmark::DoNotOptimize(pc.bus.read(0x3DA));
  }
}
BENCHMARK(BM_InputStatusPoll);

void BM_DacEntryWrite(benchmark::State& state) {
  Bench pc;
  // The VGA DAC moves to the next entry after three data writes, so one index write suffices;
  // iteration 256 is back at entry 0.
  pc.bus.write(0x3C8, 0);
  for (auto _ : state) {
    pc.bus.write(0x3C9, 0x10);
    pc.bus.write(0x3C9, 0x20);
    pc.bus.write(0x3C9, 0x30);
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_DacEntryWrite);

}  // namespace
