// Key scripts from --keys and standard input: any bytes either parse or are refused with
// a reason, and reading them in two pieces at any cut gives what the whole gives (mouse
// steps included).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  frontends::ScriptSteps whole;
  std::string error;
  const bool parsed = frontends::ParseKeyScript(script, whole, error);
  if (!parsed && error.empty()) std::abort();  // a refusal always says why
  if (parsed && !error.empty()) std::abort();

  // As the streamed reader does: whole keys of the first piece, the rest with the second.
  const size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  const size_t first = frontends::CompleteKeysLength(script.substr(0, cut));
  if (first > cut) std::abort();
  frontends::ScriptSteps pieces;
  std::string piece_error;
  const bool first_parsed = frontends::ParseKeyScript(script.substr(0, first), pieces, piece_error);
  const bool rest_parsed =
      first_parsed && frontends::ParseKeyScript(script.substr(first), pieces, piece_error);
  if (parsed != rest_parsed) std::abort();
  if (parsed && pieces.size() != whole.size()) std::abort();
  for (size_t at = 0; parsed && at < whole.size(); ++at) {
    const frontends::ScriptStep& a = pieces[at];
    const frontends::ScriptStep& b = whole[at];
    if (a.kind != b.kind || a.key.ascii != b.key.ascii || a.key.scan != b.key.scan || a.x != b.x ||
        a.y != b.y || a.button != b.button) {
      std::abort();
    }
    // A mouse move never leaves the driver's 16-bit range.
    if (a.x < 0 || a.x > frontends::kMaxScriptCoordinate || a.y < 0 ||
        a.y > frontends::kMaxScriptCoordinate) {
      std::abort();
    }
  }
  return 0;
}
