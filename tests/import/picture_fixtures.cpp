/*
 * Builds picture files in memory so that the import tests know each sample they contain.
 * PatternSamples makes repeatable samples from a seed, and the two encoders turn them into file
 * bytes. For PNG, PackRows lays the samples out as rows, and Write hands pointers to these rows to
 * libpng, which returns the file through Append. The rows must stay in place until Write is done.
 * BMP needs no library: header, colour table and rows are appended in file order.
 */
#include "import/picture_fixtures.h"

#include <png.h>

#include <csetjmp>

namespace svga_test {
namespace {

// The pointer registered with png_set_write_fn comes back here as the output vector.
void Append(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}
// Given explicitly because libpng's default flush would treat the output pointer as a FILE.
void NoFlush(png_structp) {}

// The PNG rows of the samples: MSB first below 8 bits, big-endian at 16.
std::vector<std::vector<uint8_t>> PackRows(const PictureSamples& picture, int bit_depth) {
  std::vector<std::vector<uint8_t>> rows(size_t(picture.height));
  const size_t per_row = size_t(picture.width) * picture.channels;
  for (int32_t y = 0; y < picture.height; ++y) {
    std::vector<uint8_t>& row = rows[size_t(y)];
    // Rounded up to whole bytes: 13 samples of 4 bits are 52 bits, so 7 bytes. The zeros matter
    // because samples below 8 bits are ORed in.
    row.assign((per_row * bit_depth + 7) / 8, 0);
    for (size_t i = 0; i < per_row; ++i) {
      const uint32_t value = picture.samples[y * per_row + i];
      if (bit_depth == 16) {
        row[2 * i] = uint8_t(value >> 8);
        row[2 * i + 1] = uint8_t(value);
      } else if (bit_depth == 8) {
        row[i] = uint8_t(value);
      } else {
        const size_t bit = i * bit_depth;
        // At 2 bits, sample 1 starts at bit 2 and is shifted left by 8 - 2 - 2 = 4. A value wider
        // than the bit depth would spill into its neighbour.
        row[bit / 8] = uint8_t(row[bit / 8] | (value << (8 - bit_depth - bit % 8)));
      }
    }
  }
  return rows;
}

bool Write(std::vector<uint8_t>& out, const PictureSamples& picture, int colour_type, int bit_depth,
           const std::vector<PngColour>& palette, bool interlaced,
           std::vector<png_bytep>& pointers) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An error in libpng jumps back here without running destructors, which is why the vectors
  // belong to the caller. Both pointers are set before this line and keep their values after the
  // jump.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), bit_depth,
               colour_type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colour_type == PNG_COLOR_TYPE_PALETTE) {
    // The cast relies on PngColour having the layout of png_color: three bytes, red, green, blue.
    png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(palette.data()),
                 int(palette.size()));
  }
  png_write_info(png, info);
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

PictureSamples PatternSamples(int32_t width, int32_t height, int32_t channels, int32_t bits,
                              uint32_t seed) {
  PictureSamples picture{width, height, channels, {}};
  uint32_t state = seed * 2654435761u + 1;
  for (int32_t i = 0; i < width * height * channels; ++i) {
    state = state * 1103515245u + 12345u;
    // The low 8 bits of the state are dropped because they repeat after short periods in such a
    // generator. For 4 bits the mask is 15.
    picture.samples.push_back((state >> 8) & ((1u << bits) - 1));
  }
  return picture;
}

std::vector<uint8_t> EncodePng(const PictureSamples& picture, int colour_type, int bit_depth,
                               const std::vector<PngColour>& palette, bool interlaced) {
  std::vector<std::vector<uint8_t>> rows = PackRows(picture, bit_depth);
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  std::vector<uint8_t> out;
  if (!Write(out, picture, colour_type, bit_depth, palette, interlaced, pointers)) out.clear();
  return out;
}

std::vector<uint8_t> EncodeBmp(const PictureSamples& picture, int32_t bits,
                               const std::vector<PngColour>& palette, bool top_down) {
  // Rows are rounded up to 32 bits: 5 pixels of 24 bits are 120 bits, giving 151 / 32 * 4 = 16
  // bytes, one of them padding.
  const uint32_t stride = (uint32_t(picture.width) * bits + 31) / 32 * 4;
  const uint32_t table = bits == 8 ? uint32_t(palette.size()) * 4 : 0;
  const uint32_t offset = 14 + 40 + table;
  const uint32_t size = offset + stride * uint32_t(picture.height);
  std::vector<uint8_t> out;
  auto u16 = [&](uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  u32(size);
  u32(0);
  u32(offset);
  u32(40);
  u32(uint32_t(picture.width));
  // A negative height marks a file whose first row is the top one.
  u32(top_down ? uint32_t(-picture.height) : uint32_t(picture.height));
  u16(1);
  u16(uint32_t(bits));
  u32(0);
  u32(stride * uint32_t(picture.height));
  u32(2835);
  u32(2835);
  u32(bits == 8 ? uint32_t(palette.size()) : 0);
  u32(0);
  for (const PngColour& c : palette) {
    if (bits != 8) break;
    out.push_back(c.blue);
    out.push_back(c.green);
    out.push_back(c.red);
    out.push_back(0);
  }
  for (int32_t row = 0; row < picture.height; ++row) {
    const int32_t y = top_down ? row : picture.height - 1 - row;
    size_t written = 0;
    for (int32_t x = 0; x < picture.width; ++x) {
      if (bits == 8) {
        out.push_back(uint8_t(picture.at(x, y, 0)));
        written += 1;
      } else {
        out.push_back(uint8_t(picture.at(x, y, 2)));
        out.push_back(uint8_t(picture.at(x, y, 1)));
        out.push_back(uint8_t(picture.at(x, y, 0)));
        written += 3;
      }
    }
    for (; written < stride; ++written) out.push_back(0);
  }
  return out;
}

uint32_t PngCrc(const uint8_t* bytes, size_t count) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    // The subtraction gives a mask of ones when the lowest bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

}  // namespace svga_test
