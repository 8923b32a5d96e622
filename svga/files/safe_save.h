// Saving over an existing file without losing it: the bytes go to a new file beside the
// target (same directory, so the final rename stays on one file system), are flushed to
// the disk, and only a complete file is renamed over the target. A save that fails at any
// step (cannot create, short write, full disk, failed flush) removes the new file and
// leaves the old one exactly as it was.
#pragma once

#include <cstddef>

namespace svga {

enum class SaveResult {
  saved,        // `path` holds exactly the bytes
  not_created,  // no new file could be made beside it (no directory, no permission)
  not_written,  // the bytes could not all be written, flushed or moved into place
};

// Writes `size_bytes` bytes of `data` as the file `path`; on any failure `path` is left as
// it was and no new file remains.
SaveResult SaveFileWhole(const char* path, const void* data, std::size_t size_bytes);

}  // namespace svga
