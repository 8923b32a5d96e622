// What the test program prints about the machine: the banner, the chip identity, and the
// findings about the windows, the banks and the video memory.
#pragma once

#include <cstdint>

namespace svgatest {

// The title and the hint that q skips to the next test.
void PrintBanner();
// Family, full name, version and subversion of the chip, the VESA OEM string and the
// video memory detection found.
void PrintIdentity();
// The windows and banks as the library left them after closing, and the memory test's
// result (bytes, or kNoWrapFound) in whole KB.
void PrintFindings(int32_t memory_test_bytes);

}  // namespace svgatest
