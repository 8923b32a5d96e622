// Scan codes of a US keyboard for the keys a host hands over as ASCII.
#pragma once

#include <cstdint>

namespace vpc {

// The make code of the key that types `ascii` (with Shift or Ctrl where needed), or 0 when
// no key types it.
uint8_t ScanCodeForAscii(uint8_t ascii);

}  // namespace vpc
