/*
 * Reads a console font, plain or gzip-compressed, into a PsfFont. LoadPsfFile unpacks the file
 * into memory and ParsePsf picks the version by its magic number. The version's parser checks the
 * header, copies the bitmaps and then reads the Unicode table, if there is one. That order
 * matters, because the table's start is worked out from the size of the copied bitmaps. A failure
 * at any step returns false with a reason, and a parse that fails leaves the font empty.
 */
#include "tools/psf/psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace psf {
namespace {

constexpr std::array<uint8_t, 2> kMagic1 = {0x36, 0x04};
constexpr std::array<uint8_t, 4> kMagic2 = {0x72, 0xB5, 0x4A, 0x86};
// Version 1 mode byte.
constexpr uint8_t kMode512 = 0x01;
constexpr uint8_t kModeHasTable = 0x02;
constexpr uint8_t kModeHasSequences = 0x04;
// Version 2 flags.
constexpr uint32_t kFlagHasTable = 0x01;
// Table separators: version 1 in 16-bit words, version 2 in bytes.
constexpr uint16_t kSeparator1 = 0xFFFF;
constexpr uint16_t kSequenceStart1 = 0xFFFE;
constexpr uint8_t kSeparator2 = 0xFF;
constexpr uint8_t kSequenceStart2 = 0xFE;

// The caller must have checked that four bytes exist from `at` on. Each byte is widened before its
// shift, since a byte of 80h or more shifted by 24 would not fit a signed int.
uint32_t ReadLe32(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8) | (uint32_t(bytes[at + 2]) << 16) |
         (uint32_t(bytes[at + 3]) << 24);
}

void Note(PsfFont& font, char32_t code_point, int glyph) {
  font.glyph_of.emplace(code_point, glyph);  // the first glyph that lists it wins
}

// Version 1: per glyph, 16-bit code points up to FFFFh; FFFEh starts the sequences.
bool ParseTable1(std::span<const uint8_t> table, PsfFont& font, std::string& error) {
  size_t at = 0;
  // The table carries no glyph numbers: entries follow glyph order, and a glyph without code
  // points still has its separator.
  for (int glyph = 0; glyph < font.glyph_count; ++glyph) {
    bool in_sequences = false;
    for (;;) {
      if (at + 2 > table.size()) {
        error = "the Unicode table ends before glyph " + std::to_string(glyph) + " is described";
        return false;
      }
      const uint16_t value = uint16_t(table[at] | (table[at + 1] << 8));
      at += 2;
      if (value == kSeparator1) break;
      // The flag holds until the glyph's separator. It is set before the test below, so the marker
      // itself is not noted as a code point.
      if (value == kSequenceStart1) in_sequences = true;
      if (!in_sequences) Note(font, char32_t(value), glyph);
    }
  }
  return true;
}

// One UTF-8 character from `at` on; false for a malformed one.
bool DecodeUtf8(std::span<const uint8_t> bytes, size_t& at, char32_t& code_point) {
  const uint8_t lead = bytes[at];
  int extra = 0;
  // The lead byte's high bits give the number of bytes that follow, each adding six bits. E2 95 90
  // gives 2, then 95h, then 2550h.
  if (lead < 0x80) {
    code_point = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    code_point = lead & 0x1F;
    extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    code_point = lead & 0x0F;
    extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    code_point = lead & 0x07;
    extra = 3;
  } else {
    return false;
  }
  // Checked before the loop reads on; the lead byte itself must exist, which ParseTable2 ensures.
  if (at + 1 + size_t(extra) > bytes.size()) return false;
  for (int i = 1; i <= extra; ++i) {
    const uint8_t next = bytes[at + size_t(i)];
    if ((next & 0xC0) != 0x80) return false;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  at += 1 + size_t(extra);
  // Four bytes can carry values up to 1FFFFFh, beyond the last Unicode code point.
  return code_point <= 0x10FFFF;
}

// Version 2: per glyph, UTF-8 characters up to FFh; FEh starts a sequence.
bool ParseTable2(std::span<const uint8_t> table, PsfFont& font, std::string& error) {
  size_t at = 0;
  for (int glyph = 0; glyph < font.glyph_count; ++glyph) {
    bool in_sequences = false;
    for (;;) {
      if (at >= table.size()) {
        error = "the Unicode table ends before glyph " + std::to_string(glyph) + " is described";
        return false;
      }
      // FFh and FEh cannot occur in UTF-8, so both markers can be told apart before decoding.
      const uint8_t lead = table[at];
      if (lead == kSeparator2) {
        ++at;
        break;
      }
      if (lead == kSequenceStart2) {
        in_sequences = true;
        ++at;
        continue;
      }
      char32_t code_point = 0;
      // Characters inside a sequence are decoded too, though not noted: this moves `at` past them,
      // and a malformed one still refuses the file.
      if (!DecodeUtf8(table, at, code_point)) {
        error =
            "the Unicode table has a malformed UTF-8 character at glyph " + std::to_string(glyph);
        return false;
      }
      if (!in_sequences) Note(font, code_point, glyph);
    }
  }
  return true;
}

bool TakeBitmaps(std::span<const uint8_t> bytes, size_t offset, PsfFont& font, std::string& error) {
  const size_t glyph_bytes = size_t(font.height) * size_t(font.row_bytes);
  const size_t total = glyph_bytes * size_t(font.glyph_count);
  // The offset is tested first because the unsigned subtraction would wrap if it lay past the end.
  if (offset > bytes.size() || bytes.size() - offset < total) {
    error = "the file is shorter than its " + std::to_string(font.glyph_count) + " glyphs";
    return false;
  }
  font.bitmaps.assign(bytes.begin() + std::ptrdiff_t(offset),
                      bytes.begin() + std::ptrdiff_t(offset + total));
  return true;
}

bool Parse1(std::span<const uint8_t> bytes, PsfFont& font, std::string& error) {
  if (bytes.size() < 4) {
    error = "the header is cut short";
    return false;
  }
  const uint8_t mode = bytes[2];
  font.version = 1;
  font.width = 8;
  font.row_bytes = 1;
  font.height = bytes[3];
  font.glyph_count = (mode & kMode512) ? 512 : 256;
  if (font.height == 0 || uint32_t(font.height) > kMaxDimension) {
    error = "glyph height " + std::to_string(font.height) + " is out of range";
    return false;
  }
  if (!TakeBitmaps(bytes, 4, font, error)) return false;
  // Either bit means that a table follows. With mode 03h and height 16 there are 512 * 16 = 8192
  // bitmap bytes, so the table starts at byte 8196.
  if (!(mode & (kModeHasTable | kModeHasSequences))) return true;
  return ParseTable1(bytes.subspan(4 + font.bitmaps.size()), font, error);
}

bool Parse2(std::span<const uint8_t> bytes, PsfFont& font, std::string& error) {
  if (bytes.size() < 32) {
    error = "the header is cut short";
    return false;
  }
  const uint32_t version = ReadLe32(bytes, 4);
  const uint32_t header_size = ReadLe32(bytes, 8);
  const uint32_t flags = ReadLe32(bytes, 12);
  const uint32_t count = ReadLe32(bytes, 16);
  const uint32_t glyph_bytes = ReadLe32(bytes, 20);
  const uint32_t height = ReadLe32(bytes, 24);
  const uint32_t width = ReadLe32(bytes, 28);
  if (version != 0) {
    error = "version " + std::to_string(version) + " of the format is not known";
    return false;
  }
  // The glyphs start at header_size, not at 32, so a longer header is skipped over.
  if (header_size < 32 || header_size > bytes.size()) {
    error = "the header size " + std::to_string(header_size) + " does not fit the file";
    return false;
  }
  // The limits are applied to the unsigned values, so the conversions to int below cannot overflow
  // and the bitmap size stays within 65536 * 64 * 8 bytes.
  if (count == 0 || count > kMaxGlyphs) {
    error = "glyph count " + std::to_string(count) + " is out of range";
    return false;
  }
  if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension) {
    error =
        "glyph size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
    return false;
  }
  font.version = 2;
  font.width = int(width);
  font.height = int(height);
  font.row_bytes = int((width + 7) / 8);
  font.glyph_count = int(count);
  // The stored size must agree with the computed one: a 12x24 glyph has 2 bytes per row, so 48.
  if (glyph_bytes != uint32_t(font.row_bytes) * height) {
    error = "glyphs of " + std::to_string(glyph_bytes) + " bytes do not match their size";
    return false;
  }
  if (!TakeBitmaps(bytes, header_size, font, error)) return false;
  if (!(flags & kFlagHasTable)) return true;
  return ParseTable2(bytes.subspan(header_size + font.bitmaps.size()), font, error);
}

}  // namespace

// The span points into `bitmaps` and is valid only while that vector is unchanged. The index is
// not checked here.
std::span<const uint8_t> PsfFont::glyph(int index) const {
  const size_t glyph_bytes = size_t(height) * size_t(row_bytes);
  return std::span<const uint8_t>(bitmaps).subspan(size_t(index) * glyph_bytes, glyph_bytes);
}

int PsfFont::glyphFor(char32_t code_point) const {
  const auto found = glyph_of.find(code_point);
  return found == glyph_of.end() ? -1 : found->second;
}

bool PsfFont::dot(int index, int x, int y) const {
  const std::span<const uint8_t> rows = glyph(index);
  // Dot 10 is in the row's second byte at bit 7 - 2 = 5. Both coordinates must lie within the
  // glyph.
  return (rows[size_t(y) * size_t(row_bytes) + size_t(x / 8)] >> (7 - x % 8)) & 1;
}

bool ParsePsf(std::span<const uint8_t> bytes, PsfFont& font, std::string& error) {
  // Clears what an earlier parse left; Note keeps existing entries, so old code points would
  // otherwise win over new ones.
  font = PsfFont{};
  bool parsed = false;
  if (bytes.size() >= 2 && bytes[0] == kMagic1[0] && bytes[1] == kMagic1[1]) {
    parsed = Parse1(bytes, font, error);
  } else if (bytes.size() >= 4 && std::equal(kMagic2.begin(), kMagic2.end(), bytes.begin())) {
    parsed = Parse2(bytes, font, error);
  } else {
    error = "not a PC Screen Font (no PSF magic number)";
  }
  // A parser may fail with the header fields, bitmaps or part of the table already filled in.
  if (!parsed) font = PsfFont{};
  return parsed;
}

bool LoadPsfFile(const std::string& path, PsfFont& font, std::string& error) {
  // gzread passes uncompressed files through unchanged, so one path reads both kinds.
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path;
    return false;
  }
  std::vector<uint8_t> bytes;
  std::array<uint8_t, 65536> chunk;
  bool failed = false;
  for (;;) {
    const int got = gzread(file, chunk.data(), unsigned(chunk.size()));
    if (got < 0) {
      failed = true;
      break;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    // Tested after each chunk, so a small file that unpacks to a huge one is stopped at most one
    // chunk past the limit.
    if (bytes.size() > kMaxFileBytes) {
      gzclose(file);
      error = path + ": larger than " + std::to_string(kMaxFileBytes) + " bytes";
      return false;
    }
  }
  gzclose(file);
  if (failed) {
    error = path + ": cannot be read or decompressed";
    return false;
  }
  if (!ParsePsf(bytes, font, error)) {
    // The parser's reasons don't name the file, so the path is put in front here.
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace psf
