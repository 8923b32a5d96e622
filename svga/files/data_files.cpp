/*
 * Finds files by name, measures them and reads them whole into malloc blocks. The search
 * directories live in the shared graphics state: SetSearchDirectory fills them, and OpenDataFile
 * joins them to the name when the bare name does not open. LoadDataFile measures the stream it has
 * just opened, whereas LoadFile takes the size from FileSize before opening and skips the search.
 * Both close the stream before returning, so only the block passes to the caller.
 */
#include "svga/files/data_files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "svga/core/graphics_state.h"

namespace svga {
namespace {

// Linux PATH_MAX; a longer path could not be opened anyway.
constexpr std::size_t kMaxPathBytes = 4096;

// Reads exactly `size` bytes from the current position into a new block. Null when the
// stream ends early or memory runs out.
uint8_t* ReadBlock(std::FILE* stream, int64_t size) {
  // Also catches the -1 StreamSize returns on failure, so LoadDataFile can pass its result on
  // unchecked.
  if (size <= 0 || static_cast<uint64_t>(size) > SIZE_MAX) return nullptr;
  auto* block = static_cast<uint8_t*>(std::malloc(static_cast<std::size_t>(size)));
  if (block == nullptr) return nullptr;
  if (std::fread(block, 1, static_cast<std::size_t>(size), stream) !=
      static_cast<std::size_t>(size)) {
    std::free(block);
    return nullptr;
  }
  return block;
}

// fopen opens a directory for reading on this host; a directory is never a data file.
std::FILE* OpenFile(const char* path, const char* mode) {
  std::FILE* stream = std::fopen(path, mode);
  if (stream == nullptr) return nullptr;
  struct stat status;
  if (fstat(fileno(stream), &status) != 0 || S_ISDIR(status.st_mode)) {
    std::fclose(stream);
    return nullptr;
  }
  return stream;
}

}  // namespace

int SetSearchDirectory(int slot, const char* directory) {
  if (slot < 0 || slot >= kSearchDirectoryCount) return 1;
  if (directory == nullptr) directory = "";
  std::size_t length = std::strlen(directory);
  if (length > static_cast<std::size_t>(kSearchDirectoryChars)) return 2;
  // Clearing the whole slot first leaves no tail of a longer earlier directory behind the new one.
  std::memset(gs.search_dir[slot], 0, sizeof gs.search_dir[slot]);
  std::memcpy(gs.search_dir[slot], directory, length);
  return 0;
}

bool JoinDataPath(char* path, std::size_t path_bytes, const char* directory, int directory_chars,
                  const char* name) {
  if (path == nullptr || name == nullptr || path_bytes == 0) return false;
  std::size_t used = 0;
  if (directory != nullptr) {
    used = strnlen(directory, static_cast<std::size_t>(directory_chars));
    if (used >= path_bytes) return false;
    std::memcpy(path, directory, used);
    // Testing for length 0 first keeps the index from going below the array; "" and "a.pal" give
    // "/a.pal".
    if (used == 0 || path[used - 1] != kPathSeparator[0]) {
      if (used + 1 >= path_bytes) return false;
      path[used++] = kPathSeparator[0];
    }
  }
  std::size_t name_length = std::strlen(name);
  // The extra 1 is the terminator: with 100 bytes used of 4096, a name of 3995 characters just
  // fits.
  if (used + name_length + 1 > path_bytes) return false;
  std::memcpy(path + used, name, name_length + 1);
  return true;
}

std::FILE* OpenDataFile(const char* name, const char* mode) {
  if (name == nullptr || name[0] == '\0' || mode == nullptr) return nullptr;
  // The name as given wins over both search directories, and slot 0 over slot 1.
  if (std::FILE* stream = OpenFile(name, mode)) return stream;
  for (int slot = 0; slot < kSearchDirectoryCount; ++slot) {
    char path[kMaxPathBytes];
    if (!JoinDataPath(path, sizeof path, gs.search_dir[slot], kSearchDirectoryChars, name)) {
      // A join that does not fit skips this slot only; the next one may be shorter.
      continue;
    }
    if (std::FILE* stream = OpenFile(path, mode)) return stream;
  }
  return nullptr;
}

int64_t StreamSize(std::FILE* stream) {
  if (stream == nullptr) return -1;
  long position = std::ftell(stream);
  if (position < 0) return -1;
  if (std::fseek(stream, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(stream);
  // Restored before the result is checked, because LoadDataFile goes on to read from this
  // position.
  std::fseek(stream, position, SEEK_SET);
  return end < 0 ? -1 : end;
}

uint8_t* LoadDataFile(const char* name, int64_t* size_bytes) {
  std::FILE* stream = OpenDataFile(name, "rb");
  if (stream == nullptr) return nullptr;
  int64_t size = StreamSize(stream);
  uint8_t* block = ReadBlock(stream, size);
  std::fclose(stream);
  // On failure the caller's size variable keeps its old value.
  if (block != nullptr && size_bytes != nullptr) *size_bytes = size;
  return block;
}

int64_t DataFileSize(const char* name) {
  std::FILE* stream = OpenDataFile(name, "rb");
  if (stream == nullptr) return 0;
  int64_t size = StreamSize(stream);
  std::fclose(stream);
  return size < 0 ? 0 : size;
}

uint8_t* LoadFile(const char* name, int64_t* size_bytes) {
  int64_t size = FileSize(name);
  if (size <= 0) return nullptr;
  std::FILE* stream = OpenFile(name, "rb");
  if (stream == nullptr) return nullptr;
  // If the file is longer than the size found earlier, only that many leading bytes are read.
  uint8_t* block = ReadBlock(stream, size);
  std::fclose(stream);
  if (block != nullptr && size_bytes != nullptr) *size_bytes = size;
  return block;
}

}  // namespace svga
