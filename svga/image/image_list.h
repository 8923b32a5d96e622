// The ImageList: named images, loaded on demand from ".xyb" files and owned by the list.
//
// Names compare without regard to the case of A-Z over 8 characters; an entered name keeps
// its first 8. Several entries may share one block, which is freed with the last of them.
// Names that begin with "%" are the library's own and survive UnloadImages(0).
#pragma once

#include <cstdint>

#include "svga/core/image_record.h"

namespace svga {

// Results of the image operations.
inline constexpr int32_t kImageDone = 0;       ///< done
inline constexpr int32_t kImageListed = 1;     ///< the name is listed already (RegisterImage)
inline constexpr int32_t kImageInvalid = 2;    ///< an argument null, or unusable
inline constexpr int32_t kImageNoMemory = 3;   ///< out of memory
inline constexpr int32_t kImageNoFile = 4;     ///< SaveImage: the file cannot be created
inline constexpr int32_t kImageNotListed = 5;  ///< the name is not listed

/// 0; 1 the list exists already; 3 out of memory.
int32_t CreateImageList();

/// A new listed image (pixels not cleared) with the first 8 characters of the palette name
/// (or none). 0; 2 name null, width or height 0 or negative, unsupported depth, a size no
/// record has, or the name cannot be entered; 3 no memory for the block.
int32_t CreateImage(int32_t width, int32_t height, int32_t depth, const char* name,
                    const char* palette_name);

/// The listed image; an unlisted name loads name.xyb (see image_file.h) and enters it under
/// the first 8 characters of the name. Null when not found, refused, or out of memory (the
/// list is then as it was).
ImageRecord* GetImage(const char* name);

/// Enters a block (not copied) under the name cut to 19 characters and at its first ".".
/// 0; 1 the name is listed already; 2 an argument null; 3 out of memory.
int32_t RegisterImage(ImageRecord* image, const char* name);

/// Removes the entry (name cut to 19 characters and at its first "."), freeing the block
/// when no other entry refers to it.
void UnloadImage(const char* name);

/// GetImage(name); for an image of depth 4 or 8, UnloadPalette of its palette name; then
/// UnloadImage(name).
void UnloadImageAndPalette(const char* name);

/// Removes every entry that refers to the block and frees it when at least one went; an
/// unlisted block is left alone.
void FreeImage(ImageRecord* image);

/// all != 0: every image, then the array (no array, count 0, capacity 0). all == 0: every
/// entry whose name does not begin with "%".
void UnloadImages(int32_t all);

/// RegisterImage(block, new), then UnloadImage(old). 0; 2 an argument null; 5 old not
/// listed; else RegisterImage's result.
int32_t RenameImage(const char* old_name, const char* new_name);

/// A copy of the whole record under the new name. 0; 2 an argument null; 3 out of memory;
/// 5 not listed; else RegisterImage's result (the copy is then freed).
int32_t CopyImage(const char* name, const char* new_name);

/// The entry refers to `image` from now on; the old block is freed when no other entry
/// refers to it. 0; 2 an argument null; 5 not listed.
int32_t ReplaceImage(const char* name, ImageRecord* image);

/// The name of the first entry that refers to the block, or null.
const char* FindImageName(const ImageRecord* image);

/// FillImageRecord on the listed image. 0; 2 name null or unsupported depth; 5 not listed.
int32_t FillImage(const char* name, uint32_t colour);

}  // namespace svga
