/*
 * Moves frames to and from PNG files through libpng's simplified API, with rows packed tightly at
 * three bytes per pixel in both directions. Each function checks sizes before libpng touches the
 * pixel buffer, and reading changes the caller's frame only once decoding has succeeded.
 */
#include "frontends/png_file.h"

#include <png.h>

#include <cstring>
#include <limits>

namespace frontends {

bool WritePng(const vpc::Frame& frame, const std::string& path, std::string& error) {
  if (frame.width <= 0 || frame.height <= 0) {
    error = "no picture to write to " + path;
    return false;
  }
  // libpng gets a bare pointer without a length, so a buffer shorter than this would be read past
  // its end. A 320x200 frame needs 192000 bytes.
  const size_t expected_bytes = size_t(frame.width) * size_t(frame.height) * 3;
  if (frame.rgb.size() != expected_bytes) {
    error = "frame of " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
            " holds " + std::to_string(frame.rgb.size()) + " bytes";
    return false;
  }
  png_image image;
  // libpng expects the structure zeroed, with the version set, before its first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path.c_str(), 0, frame.rgb.data(), 0, nullptr)) {
    error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, vpc::Frame& frame, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = "cannot read " + path + ": " + image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  // Keeps width * height * 3 within an int, by division so that the test itself cannot overflow.
  // At height 1000 the widest picture accepted is 715827 pixels.
  if (image.width > size_t(std::numeric_limits<int>::max()) / 3 / image.height) {
    error = path + " is too large";
    png_image_free(&image);
    return false;
  }
  // PNG_IMAGE_SIZE depends on the format, which therefore has to be set first.
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    error = "cannot decode " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.rgb = std::move(rgb);
  frame.graphics = true;
  return true;
}

}  // namespace frontends
