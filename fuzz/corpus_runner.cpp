// The fuzz targets without a fuzzer: runs LLVMFuzzerTestOneInput once on every file of the
// directories (or files) given, so that `make test` replays each target's corpus with the
// ordinary compiler. Exit status 0 when every input ran, 1 when one could not be read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool RunFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int inputs = 0;
  bool read_all = true;
  for (int at = 1; at < argc; ++at) {
    const std::filesystem::path path = argv[at];
    if (std::filesystem::is_directory(path)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      for (const auto& file : files) {
        read_all = RunFile(file) && read_all;
        ++inputs;
      }
    } else {
      read_all = RunFile(path) && read_all;
      ++inputs;
    }
  }
  std::printf("%d inputs run\n", inputs);
  return read_all && inputs > 0 ? 0 : 1;
}
