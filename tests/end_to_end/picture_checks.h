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

// With gtest expectations: the observer's problems, the number of key waits of each test,
// and every kept screen against its figure. Builds the figures, so the library's drawing
// state is gone afterwards; call it once the run is over, with a machine attached.
void ExpectPictures(const SequenceObserver& observer, const SequenceScript& script);

// A sequence observer that runs ExpectPictures when the run is over.
class PictureCheck : public SequenceObserver {
 public:
  explicit PictureCheck(const SequenceScript& script) : SequenceObserver(script), script_(script) {}
  void afterRun(vpc::VirtualPc&) override { ExpectPictures(*this, script_); }

 private:
  SequenceScript script_;
};

}  // namespace end_to_end
