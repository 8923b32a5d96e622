// ".ccv" files: any bytes are a conversion table when there are exactly 32768 of them,
// entered in the list under the name; any other size is refused, nothing is listed, and
// with CCV_NO_BUILD no table is built in its place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/data_file_input.h"
#include "svga/colour/conversion_list.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/library_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::WriteDataFile("FUZZ.ccv", data, size);
  const svga::ConversionTable* table = svga::GetConversionTable("FUZZ", svga::CCV_NO_BUILD);
  const bool whole = size == sizeof(svga::ConversionTable);
  if ((table != nullptr) != whole) std::abort();
  if (table != nullptr && std::memcmp(table, data, size) != 0) std::abort();
  if (svga::gs.conversion_list.count != (whole ? 1 : 0)) std::abort();
  svga::ResetLibraryState();
  return 0;
}
