// Frames as PNG files (8-bit RGB), written for --snapshots and read back by tests.
#pragma once

#include <string>

#include "machine/render/frame.h"

namespace frontends {

// False with a one-line reason in `error` when the frame is empty or the file cannot be
// written.
bool WritePng(const vpc::Frame& frame, const std::string& path, std::string& error);

// Reads any PNG as 8-bit RGB into `frame` (graphics is set). False with a reason in `error`.
bool ReadPng(const std::string& path, vpc::Frame& frame, std::string& error);

}  // namespace frontends
