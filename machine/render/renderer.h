// The renderer: a pure function from video memory and a display snapshot to a frame.
#pragma once

#include <cstdint>
#include <span>

#include "machine/render/display_snapshot.h"
#include "machine/render/frame.h"

namespace vpc {

// The 6-bit DAC component as an 8-bit colour value.
uint8_t DacComponentTo8Bit(uint8_t component);

Frame RenderFrame(const DisplaySnapshot& display, std::span<const uint8_t> video_memory);

}  // namespace vpc
