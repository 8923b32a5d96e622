// The one reset of the library's state: every list freed, every record back to its
// program-start values. Programs call it before they attach another machine; every test
// fixture calls it, so no result depends on which test ran before.
#pragma once

namespace svga {

/// With a machine attached, the retrace timer is stopped, its vector restored and the
/// locked regions unlocked first; without one, the blocks are freed without telling the
/// machine (it is gone). Then the palette, image and conversion lists, the screen cache,
/// the protected-mode copy and the platform's selectors are forgotten and GraphicsState,
/// the chip identity, driver and shadows, the video BIOS register images, the random
/// generator and the math tables take their initial values.
void ResetLibraryState();

}  // namespace svga
