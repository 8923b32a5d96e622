// PNG pictures through libpng, from a buffer: the decoder's errors come back through
// setjmp, so the routine that holds the jump buffer keeps every block it allocates in a
// record of its caller and owns nothing with a destructor.
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "import/picture_listing.h"
#include "svga/import.h"

namespace svga {
namespace {

namespace ir = image_record;
using picture::kMaxSide;

// libpng refuses larger sides itself before any allocation; the importer's own limit is
// lower and gives its own result.
constexpr png_uint_32 kDecoderSideLimit = 1u << 20;
// Text, colour profiles and other ancillary chunks are not needed; cap what one may cost.
constexpr png_alloc_size_t kChunkBytesLimit = 1u << 20;

struct BufferReader {
  const uint8_t* bytes;
  std::size_t size;
  std::size_t at;
};

void ReadFromBuffer(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<BufferReader*>(png_get_io_ptr(png));
  if (count > reader->size - reader->at) png_error(png, "truncated");
  std::memcpy(out, reader->bytes + reader->at, count);
  reader->at += count;
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Errors end the decoding without a word: the importer's result says it was refused.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Everything the decoding allocates, so that the caller can free it after a long jump.
struct PngDecode {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ImageRecord* image = nullptr;
  Palette* palette = nullptr;
  png_bytep* rows = nullptr;
  int32_t result = kPictureBroken;  // what a long jump means
};

int32_t DepthFor(int colour_type, int bit_depth, int palette_entries) {
  if (colour_type != PNG_COLOR_TYPE_PALETTE) return 24;
  if (bit_depth == 1 && palette_entries <= 2) return 1;
  if (bit_depth == 4) return 4;
  return 8;
}

// Decodes into state.image (and state.palette); the result, or kPictureBroken through a
// long jump from libpng.
int32_t Decode(PngDecode& state, BufferReader& reader) {
  if (setjmp(png_jmpbuf(state.png)) != 0) return state.result;
  png_set_read_fn(state.png, &reader, ReadFromBuffer);
  png_set_user_limits(state.png, kDecoderSideLimit, kDecoderSideLimit);
  png_set_chunk_malloc_max(state.png, kChunkBytesLimit);
  png_read_info(state.png, state.info);

  const png_uint_32 width = png_get_image_width(state.png, state.info);
  const png_uint_32 height = png_get_image_height(state.png, state.info);
  const int colour_type = png_get_color_type(state.png, state.info);
  const int bit_depth = png_get_bit_depth(state.png, state.info);
  if (width > kMaxSide || height > kMaxSide) return kPictureTooLarge;

  png_colorp colours = nullptr;
  int colour_count = 0;
  if (colour_type == PNG_COLOR_TYPE_PALETTE &&
      png_get_PLTE(state.png, state.info, &colours, &colour_count) == 0) {
    return kPictureBroken;
  }
  const int32_t depth = DepthFor(colour_type, bit_depth, colour_count);
  if (depth == 8) png_set_packing(state.png);
  if (depth == 24) {
    png_set_strip_16(state.png);
    png_set_strip_alpha(state.png);
    if ((colour_type & PNG_COLOR_MASK_COLOR) == 0) {
      png_set_expand_gray_1_2_4_to_8(state.png);
      png_set_gray_to_rgb(state.png);
    }
  }
  png_set_interlace_handling(state.png);
  png_read_update_info(state.png, state.info);

  const auto w = static_cast<int32_t>(width);
  const auto h = static_cast<int32_t>(height);
  if (ImageSize(w, h, depth) < 0) return kPictureTooLarge;
  const int64_t row_bytes = ImageRowBytes(w, depth);
  if (static_cast<int64_t>(png_get_rowbytes(state.png, state.info)) != row_bytes) {
    return kPictureOtherFormat;
  }
  state.result = kPictureNoMemory;
  state.image = NewImageBlock(w, h, depth, nullptr);
  state.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (state.image == nullptr || state.rows == nullptr) return kPictureNoMemory;
  if (depth == 4 || depth == 8) {
    state.palette = picture::NewUnsetPalette();
    if (state.palette == nullptr) return kPictureNoMemory;
    for (int i = 0; i < colour_count && i < 256; ++i) {
      state.palette->entry[i] = PaletteEntry{colours[i].red, colours[i].green, colours[i].blue, 0};
    }
  }
  if (depth == 1) {
    const auto colour_of = [&](int i) {
      return i < colour_count ? uint32_t{colours[i].red} | (uint32_t{colours[i].green} << 8) |
                                    (uint32_t{colours[i].blue} << 16)
                              : 0u;
    };
    ir::PutDword(ir::Bytes(state.image) + ir::kColour0Offset, colour_of(0));
    ir::PutDword(ir::Bytes(state.image) + ir::kColour1Offset, colour_of(1));
  }
  uint8_t* pixels = ir::Pixels(state.image);
  for (png_uint_32 y = 0; y < height; ++y) state.rows[y] = pixels + int64_t{y} * row_bytes;
  state.result = kPictureBroken;
  png_read_image(state.png, state.rows);
  // The rest of the file too: a file cut short after its pixels is still cut short.
  png_read_end(state.png, nullptr);
  return kPictureDone;
}

}  // namespace

int32_t ImportPngBytes(const uint8_t* bytes, std::size_t size, const char* name) {
  if (!picture::ImageNameFree(name)) return kPictureNameTaken;
  if (bytes == nullptr || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return kPictureOtherFormat;
  PngDecode state;
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
  if (state.png != nullptr) state.info = png_create_info_struct(state.png);
  if (state.info == nullptr) {
    png_destroy_read_struct(&state.png, nullptr, nullptr);
    return kPictureNoMemory;
  }
  BufferReader reader{bytes, size, 0};
  const int32_t result = Decode(state, reader);
  png_destroy_read_struct(&state.png, &state.info, nullptr);
  std::free(state.rows);
  if (result != kPictureDone) {
    std::free(state.image);
    std::free(state.palette);
    return result;
  }
  return picture::ListPicture(state.image, state.palette, name);
}

int32_t ImportPng(const char* base_name, int32_t) {
  std::size_t size = 0;
  uint8_t* bytes = picture::LoadPictureFile(base_name, ".png", size);
  if (bytes == nullptr) return kPictureNoFile;
  const int32_t result = ImportPngBytes(bytes, size, picture::ImageNameOf(base_name));
  std::free(bytes);
  return result;
}

}  // namespace svga
