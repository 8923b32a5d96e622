/*
 * Builds a video ROM image that carries the board signature and the pointer leading to it, along
 * with the banner and maker texts.
 */
#include "machine/cards/genoa_signature.h"

#include <string>

#include "machine/cards/video_rom.h"

namespace vpc {
namespace {

constexpr uint16_t kPointerOffset = 0x0037;
constexpr uint16_t kSignatureOffset = 0x0200;

}  // namespace

std::vector<uint8_t> BuildGenoaRom(uint8_t board_id, std::string_view banner) {
  // Low byte first: 00h, 02h. The brace list keeps the zero byte.
  const std::string pointer{char(kSignatureOffset & 0xFF), char(kSignatureOffset >> 8)};
  const std::string signature{'\x77', char(board_id), '\x99', '\x66'};
  return BuildVideoRom({{kPointerOffset, pointer},
                        {kSignatureOffset, signature},
                        {0x0080, banner},
                        {0x00C0, "Genoa Systems Corporation"}});
}

}  // namespace vpc
