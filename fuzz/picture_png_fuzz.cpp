// PNG pictures: any file is either listed as one image of a known depth no larger than an
// image record allows (with its palette listed beside it at 4 and 8 bits), or refused with
// an importer result and nothing listed at all.
#include <cstddef>
#include <cstdint>

#include "fuzz/data_file_input.h"
#include "fuzz/picture_checks.h"
#include "svga/import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::WriteDataFile("FUZZ.png", data, size);
  fuzzing::CheckImported(svga::ImportPng("FUZZ", 0));
  return 0;
}
