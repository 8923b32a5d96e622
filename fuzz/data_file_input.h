// The fuzz input as a data file: written as `file` into a directory of its own (made once
// per process), which becomes search directory 0; the library, attached to a virtual PC
// made once, then loads it as it would any data file.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "machine/virtual_pc.h"
#include "svga/files/data_files.h"
#include "svga/modes/library_state.h"
#include "svga/platform/machine.h"

namespace fuzzing {

inline void WriteDataFile(const char* file, const uint8_t* data, size_t size) {
  static const std::unique_ptr<vpc::VirtualPc> pc = [] {
    std::string error;
    std::unique_ptr<vpc::VirtualPc> made = vpc::VirtualPc::Create(vpc::MachineConfig{}, error);
    if (!made) std::abort();
    return made;
  }();
  static const std::string directory = [] {
    char name[] = "/tmp/data_file_fuzz_XXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    return std::string(name);
  }();
  svga::ResetLibraryState();
  svga::AttachMachine(pc.get());
  const std::string path = directory + "/" + file;
  std::FILE* stream = std::fopen(path.c_str(), "wb");
  if (stream == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, stream) != size) std::abort();
  std::fclose(stream);
  svga::SetSearchDirectory(0, directory.c_str());
}

}  // namespace fuzzing
