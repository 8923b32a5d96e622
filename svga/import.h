// Pictures from outside: importers for PNG (through libpng) and for 8- and 24-bit BMP, to
// register in the library's importer table (RegisterImageImporter), and a PNG exporter.
// Link svga::import (CMake) or `pkg-config --libs svga-import`; programs started with
// RunOnVirtualPc have the importers registered already.
//
// An importer lists the picture in the image list under the base name's last path part
// (cut to 8 characters), at the depth that keeps it exact, with its palette listed beside
// it for depths 4 and 8. A file that is missing, of another format, truncated or broken, or
// too large for an image record is refused with a non-zero result and nothing listed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace svga {

/// Importer: the picture is listed.
inline constexpr int32_t kPictureDone = 0;
/// Importer: there is no such file.
inline constexpr int32_t kPictureNoFile = 1;
/// Importer: the file is not of the importer's format, or of a kind of it not read.
inline constexpr int32_t kPictureOtherFormat = 2;
/// Importer: the file is truncated or its contents contradict themselves.
inline constexpr int32_t kPictureBroken = 3;
/// Importer: the picture is larger than an image record can hold (32768 x 32768).
inline constexpr int32_t kPictureTooLarge = 4;
/// Importer: out of memory.
inline constexpr int32_t kPictureNoMemory = 5;
/// Importer: the image name (or the name argument) cannot be used: null or listed already.
inline constexpr int32_t kPictureNameTaken = 6;

/// Reads "<base>.png" (found as data files are): palette images of bit depth 1 (at most
/// two colours) as depth 1, of bit depth 4 as depth 4, other palette images as depth 8;
/// grey and colour images, with alpha or 16-bit samples, as depth 24 (alpha dropped, the
/// samples cut to 8 bits).
int32_t ImportPng(const char* base_name, int32_t entry_offset);

/// Reads "<base>.bmp": uncompressed 8-bit (with its colour table) and 24-bit bitmaps with
/// a header of 40 bytes or more, bottom-up or top-down.
int32_t ImportBmp(const char* base_name, int32_t entry_offset);

/// ImportPng from bytes in memory, listed under `name`.
int32_t ImportPngBytes(const uint8_t* bytes, std::size_t size, const char* name);

/// ImportBmp from bytes in memory, listed under `name`.
int32_t ImportBmpBytes(const uint8_t* bytes, std::size_t size, const char* name);

/// Registers ImportPng and ImportBmp, in that order. 0, or RegisterImageImporter's result.
int32_t RegisterPictureImporters();

/// Writes the image `name` (GetImage) to the file `path` as PNG: depths 1, 4 and 8 as
/// palette images of bit depth 1, 4 and 8 (their colours or palette), depths 15, 16 and
/// 24 as 8-bit RGB. 0; 1 no such image; 2 its palette cannot be had; 3 the file cannot be
/// written (a partial file is removed); 5 out of memory.
int32_t ExportImagePng(const char* name, const char* path);

}  // namespace svga
