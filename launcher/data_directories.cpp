/*
 * Gathers candidate directories in order of preference, keeps those that exist, fit a search slot
 * and are not repeated, and gives the first of them to the library's search slots.
 */
#include "launcher/data_directories.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "svga/svga.h"

namespace launcher {
namespace {

// <prefix>/bin/program finds <prefix>/share/svga.
std::filesystem::path InstalledDataDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // The empty path returned when the link cannot be read is skipped by the candidate loop.
  if (error) return {};
  return program.parent_path().parent_path() / "share" / "svga";
}

}  // namespace

void SetDefaultDataDirectories() {
  std::vector<std::string> found;
  std::vector<std::filesystem::path> candidates = {InstalledDataDirectory()};
#ifdef SVGA_INSTALL_DATA_DIR
  candidates.emplace_back(SVGA_INSTALL_DATA_DIR);
#endif
#ifdef SVGA_BUILD_DATA_DIR
  candidates.emplace_back(SVGA_BUILD_DATA_DIR);
#endif
  for (const auto& candidate : candidates) {
    std::error_code error;
    if (candidate.empty() || !std::filesystem::is_directory(candidate, error)) continue;
    // Resolving links and ".." first lets the comparison below recognise one directory reached by
    // two spellings, which would otherwise fill two slots.
    const std::string directory = std::filesystem::weakly_canonical(candidate, error).string();
    // A directory the search slots cannot hold is left out rather than cut.
    if (error || directory.size() > svga::kSearchDirectoryChars) continue;
    bool listed = false;
    for (const auto& known : found) listed = listed || known == directory;
    if (!listed) found.push_back(directory);
  }
  // Slots beyond the directories found are set to null, so no earlier setting survives.
  for (int slot = 0; slot < svga::kSearchDirectoryCount; ++slot) {
    svga::SetSearchDirectory(slot,
                             slot < static_cast<int>(found.size()) ? found[slot].c_str() : nullptr);
  }
}

}  // namespace launcher
