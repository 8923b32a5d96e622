// ".pal" files: any bytes in the file are loaded as a palette when there are exactly 1024
// of them and refused otherwise, and the palette list is left as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "machine/virtual_pc.h"
#include "svga/svga.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loader asks DOS for the file's size: a virtual PC answers, made once.
  static const std::unique_ptr<vpc::VirtualPc> pc = [] {
    std::string error;
    std::unique_ptr<vpc::VirtualPc> made = vpc::VirtualPc::Create(vpc::MachineConfig{}, error);
    if (!made) std::abort();
    svga::AttachMachine(made.get());
    return made;
  }();
  static const std::string directory = [] {
    char name[] = "/tmp/palette_fuzz_XXXXXX";
    return std::string(mkdtemp(name));
  }();
  const std::string path = directory + "/FUZZ.pal";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  svga::SetSearchDirectory(0, directory.c_str());
  svga::Palette* palette = svga::LoadPaletteFile("FUZZ");
  if ((palette != nullptr) != (size == sizeof(svga::Palette))) std::abort();
  if (palette != nullptr && std::memcmp(palette, data, size) != 0) std::abort();
  std::free(palette);
  if (svga::gs.palette_list.count != 0) std::abort();
  std::remove(path.c_str());
  return 0;
}
