// The cost of one port access of the VirtualPc, the whole path: the bus cycle on the
// clock, the memory views, the timer check, the device and the interrupt window. The
// target is under 20 ns per access.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "machine/memory/address_space.h"
#include "machine/virtual_pc.h"

namespace {

std::unique_ptr<vpc::VirtualPc> MakeMachine(vpc::ClockMode clock = vpc::ClockMode::virtual_time) {
  std::string error;
  vpc::MachineConfig config;
  config.clock = clock;
  std::unique_ptr<vpc::VirtualPc> pc = vpc::VirtualPc::Create(config, error);
  if (!pc) std::abort();
  return pc;
}

// Sequencer index then data: the pair every chip probe and bank switch writes.
void SequencerWrite(benchmark::State& state) {
  std::unique_ptr<vpc::VirtualPc> pc = MakeMachine();
  uint8_t value = 0;
  for (auto _ : state) {
    pc->outByte(0x3C4, 0x02);
    pc->outByte(0x3C5, value++ & 0x0F);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(SequencerWrite);

void SequencerRead(benchmark::State& state) {
  std::unique_ptr<vpc::VirtualPc> pc = MakeMachine();
  pc->outByte(0x3C4, 0x02);
  for (auto _ : state) benchmark::DoNotOptimize(pc->inByte(0x3C5));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SequencerRead);

void SequencerWordWrite(benchmark::State& state) {
  std::unique_ptr<vpc::VirtualPc> pc = MakeMachine();
  for (auto _ : state) pc->outWord(0x3C4, 0x0F02);
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(SequencerWordWrite);

// Interrupts are enabled, so the BIOS timer interrupt (every 65536 PIT ticks, about
// 55 000 accesses of virtual time) is part of the average; the counter shows how many ran.
void UndecodedRead(benchmark::State& state) {
  std::unique_ptr<vpc::VirtualPc> pc = MakeMachine();
  for (auto _ : state) benchmark::DoNotOptimize(pc->inByte(0x2E0));
  state.SetItemsProcessed(state.iterations());
  state.counters["bios_ticks"] = pc->memory().readDword(0x46C);
}
BENCHMARK(UndecodedRead);

void UndecodedWrite(benchmark::State& state) {
  std::unique_ptr<vpc::VirtualPc> pc = MakeMachine();
  for (auto _ : state) pc->outByte(0x2E0, 0x55);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(UndecodedWrite);

// Interactive runs use host time: every access reads the host's clock once.
void SequencerWriteHostClock(benchmark::State& state) {
  std::unique_ptr<vpc::VirtualPc> pc = MakeMachine(vpc::ClockMode::host);
  uint8_t value = 0;
  for (auto _ : state) {
    pc->outByte(0x3C4, 0x02);
    pc->outByte(0x3C5, value++ & 0x0F);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(SequencerWriteHostClock);

}  // namespace
