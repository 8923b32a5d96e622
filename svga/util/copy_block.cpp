/*
 * Copies a block forwards in 32-bit words and then the last 0 to 3 bytes: 11 bytes go as two words
 * and three bytes.
 */
#include "svga/util/copy_block.h"

#include <cstring>

namespace svga::numeric {

void* CopyBlock(void* destination, const void* source, uint32_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  for (uint32_t words = count / 4; words != 0; --words) {
    uint32_t word;
    // Going through memcpy allows pointers that are not aligned to four bytes.
    std::memcpy(&word, from, sizeof word);
    std::memcpy(to, &word, sizeof word);
    from += sizeof word;
    to += sizeof word;
  }
  for (uint32_t bytes = count % 4; bytes != 0; --bytes) *to++ = *from++;
  return destination;
}

}  // namespace svga::numeric
