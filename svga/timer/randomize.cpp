/*
 * Seeds the random generator from the running PIT count, so the seed depends on the moment of the
 * call.
 */
#include "svga/timer/randomize.h"

#include <cstdint>

#include "svga/platform/ports.h"
#include "svga/util/random.h"

namespace svga::numeric {

namespace {
constexpr uint16_t kPitCommandPort = 0x43;
constexpr uint16_t kPitChannel0Port = 0x40;
constexpr uint8_t kLatchChannel0 = 0x00;
}  // namespace

void Randomize() {
  OutByte(kPitCommandPort, kLatchChannel0);
  const uint8_t low = InByte(kPitChannel0Port);
  const uint8_t high = InByte(kPitChannel0Port);
  // Low byte 0x34 and high byte 0x12 give the seed 0x1234.
  SeedRandom(static_cast<uint16_t>(low | (high << 8)));
}

}  // namespace svga::numeric
