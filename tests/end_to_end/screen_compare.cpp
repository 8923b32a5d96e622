/*
 * Builds the text of a failed screen comparison: the mismatch count, the first differing pixel,
 * and two colours as decimal RGB triples, the one in the frame and the one the expected index has
 * in the display's DAC.
 */
#include "end_to_end/screen_compare.h"

namespace end_to_end {
namespace {

std::string Rgb(const std::array<uint8_t, 3>& colour) {
  return std::to_string(colour[0]) + "," + std::to_string(colour[1]) + "," +
         std::to_string(colour[2]);
}

}  // namespace

std::string DescribeMismatch(const vpc::Frame& frame, const vpc::DisplaySnapshot& display, int x,
                             int y, int expected_index, int mismatches) {
  return std::to_string(mismatches) + " pixels differ; the first at (" + std::to_string(x) + "," +
         std::to_string(y) + ") shows " + Rgb(frame.pixel(x, y)) + " instead of index " +
         std::to_string(expected_index) + " (" + Rgb(IndexColour(display, expected_index)) + ")";
}

}  // namespace end_to_end
