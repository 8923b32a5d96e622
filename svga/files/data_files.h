// Data files (".pal", ".ccv", ".xyb", ".sft") on the host file system.
//
// A data file is looked for by its name as given (relative names start in the current
// directory), then in each of the two search directories of GraphicsState: the directory,
// a "/" unless it already ends with one, and the name. Names are used as they are: no
// normalisation, so "..", "\" and absolute names reach whatever the host file system
// gives them. An empty search directory stands for the root directory.
//
// Blocks handed out are heap blocks (malloc); the caller frees them with std::free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace svga {

/// What joins a directory and a name.
inline constexpr char kPathSeparator[] = "/";
/// Search directories there are.
inline constexpr int kSearchDirectoryCount = 2;
/// A search directory keeps at most this many characters.
inline constexpr int kSearchDirectoryChars = 99;

/// Sets search directory `slot` (0 or 1); null or "" clears it. 0 on success, 1 for a slot
/// out of range, 2 for a directory longer than 99 characters (the slot keeps its value).
int SetSearchDirectory(int slot, const char* directory);

/// Opens `name` with the standard-library `mode`, else each search directory in turn.
/// The open stream, or null.
std::FILE* OpenDataFile(const char* name, const char* mode);

/// Reads the whole file found by OpenDataFile into a new block of its size and stores the
/// size through `size_bytes` (when given). Null when the file is not found, is empty, cannot
/// be read to its end, or no memory is left.
uint8_t* LoadDataFile(const char* name, int64_t* size_bytes = nullptr);

/// Size of the file found by OpenDataFile; 0 when it is not found or cannot be measured.
int64_t DataFileSize(const char* name);

/// Size of an open stream, its position kept; -1 when the position cannot be read.
int64_t StreamSize(std::FILE* stream);

/// Size of the first directory entry DOS find-first (function 4Eh, attribute 0) returns
/// for `name`; 0 when there is none.
int64_t FileSize(const char* name);

/// Like LoadDataFile, but only `name` itself (no search directories) and with the size
/// from FileSize. Null when the size is 0 or less, the file cannot be opened, or fewer
/// bytes than that size can be read.
uint8_t* LoadFile(const char* name, int64_t* size_bytes = nullptr);

/// Joins `directory` (cut to `directory_chars`), a separator unless it ends with one, and
/// `name` into `path`. False when the result does not fit into `path_bytes`.
bool JoinDataPath(char* path, std::size_t path_bytes, const char* directory, int directory_chars,
                  const char* name);

}  // namespace svga
