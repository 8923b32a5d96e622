// The checks of a run's screens against the figures drawn by the library into memory
// images, for whatever way the run reached the visual tests.
#pragma once

#include "end_to_end/sequence_observer.h"

namespace end_to_end {

// Horizontal steps x = 0..8 cover the pixel panning of both standard start routines
// (offset AND 3, offset AND 7) and the first carry into the start address; the vertical
// steps move by whole lines.
inline constexpr int kHorizontalSteps = 9;
inline constexpr int kVerticalSteps = 3;

// A script that answers with `dialogue` and keeps the screens the checks look at.
SequenceScript PictureScript(const std::string& dialogue);

// Memory the bank numbers reach, when the memory test found them wrapping; 0: all of it.
inline constexpr int64_t kWholeMemory = 0;

// With gtest expectations: the observer's problems, the number of key waits of each test,
// and every kept screen against its figure. The figures are drawn on a machine of its own
// once the run is over.
//
// A logical screen larger than the memory the banks reach (`reach_bytes`) wraps over
// itself as it is drawn, like the chip's bank register; its screens are then not compared.
void ExpectPictures(const SequenceObserver& observer, const SequenceScript& script,
                    int64_t reach_bytes);

// The memory the banks reach as the findings print it: the memory test's result when it
// found a wrap, else kWholeMemory.
int64_t ReachFromFindings(const std::string& console);

}  // namespace end_to_end
