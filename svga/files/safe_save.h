// Saving over an existing file without losing it: the bytes go to a new file beside the
// target (same directory, so the final rename stays on one file system), are flushed to
// the disk, and only a complete file is renamed over the target. A save that fails at any
// step (cannot create, short write, full disk, failed flush) removes the new file and
// leaves the old one exactly as it was.
#pragma once

#include <cstddef>

namespace svga {

// Writes `size_bytes` bytes of `data` as the file `path`. True when the file now holds
// exactly those bytes; false, with `path` untouched, otherwise.
bool SaveFileWhole(const char* path, const void* data, std::size_t size_bytes);

}  // namespace svga
