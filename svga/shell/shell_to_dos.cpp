#include "svga/shell/shell_to_dos.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "svga/colour/dac.h"
#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/modes/vesa_bios.h"
#include "svga/targets/image_target.h"
#include "svga/timer/retrace_timer.h"
#include "svga/view/view.h"

extern char** environ;

namespace svga {
namespace {

namespace vb = vesa_bios;

constexpr uint16_t kBiosTextMode = 0x0003;
constexpr char kFallbackShell[] = "/bin/sh";

std::string& ChosenCommand() {
  static std::string command;
  return command;
}

// The screen picture: an 8-bit image of the view, read and put back pixel by pixel through
// the routine table (whatever the banking, the routines know how to reach each pixel).
struct ScreenPicture {
  ImageRecord* image = nullptr;
  Box area;
};

bool SavePicture(ScreenPicture& picture) {
  picture.area = CurrentView();
  const int32_t width = picture.area.x2 - picture.area.x1 + 1;
  const int32_t height = picture.area.y2 - picture.area.y1 + 1;
  if (width <= 0 || height <= 0 || width > 65536 || height > 65536) return false;
  const size_t bytes = image_header::kHeaderBytes + size_t(width) * size_t(height);
  picture.image = static_cast<ImageRecord*>(std::malloc(bytes));
  if (picture.image == nullptr) return false;
  image_header::Write(picture.image, width, height, 8);
  uint8_t* pixels = image_header::Pixels(picture.image);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      pixels[size_t(y) * size_t(width) + size_t(x)] =
          static_cast<uint8_t>(gs.routines.getPixel(picture.area.x1 + x, picture.area.y1 + y));
    }
  }
  return true;
}

void PutPictureBack(const ScreenPicture& picture) {
  const int32_t width = image_header::Width(picture.image);
  const int32_t height = image_header::Height(picture.image);
  const uint8_t* pixels = image_header::Pixels(picture.image);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      gs.routines.putPixel(picture.area.x1 + x, picture.area.y1 + y,
                           pixels[size_t(y) * size_t(width) + size_t(x)]);
    }
  }
}

void RunInterpreter() {
  const char* program = ShellCommand();
  char* arguments[] = {const_cast<char*>(program), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0) return;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

void SetShellCommand(const char* program) { ChosenCommand() = program != nullptr ? program : ""; }

const char* ShellCommand() {
  if (!ChosenCommand().empty()) return ChosenCommand().c_str();
  const char* shell = std::getenv("SHELL");
  return shell != nullptr && shell[0] != '\0' ? shell : kFallbackShell;
}

int32_t ShellToDos() {
  if (gs.current_palette == nullptr) return kShellNoPalette;
  if (gs.cur_mode == -1) return kShellNoMode;
  const uint32_t flags_on_entry = gs.lib_flags;

  // The cursor's image would have to be found again by its name; images carry none yet.
  if ((gs.lib_flags & kLibMouseShown) != 0) return kShellCursorUnnamed;
  // Drawing into an image is stepped out of for the picture and resumed afterwards.
  const bool redirected = (gs.lib_flags & kLibDrawToImage) != 0;
  if (redirected && drawToScreen() != kTargetDone) return kShellNoPicture;
  ScreenPicture picture;
  if (!SavePicture(picture)) {
    if (redirected) resumeImageTarget();
    return kShellNoPicture;
  }

  auto* kept_palette = static_cast<Palette*>(std::malloc(sizeof(Palette)));
  if (kept_palette != nullptr) std::memcpy(kept_palette, gs.current_palette, sizeof(Palette));
  ReadDacPalette(gs.current_palette);
  // The interpreter must not run with the PIT reprogrammed for the retrace.
  const bool timer_ran = (gs.lib_flags & kLibRetraceTimer) != 0;
  if (timer_ran) StopRetraceTimer();
  RealModeRegs regs;
  regs.ax = kBiosTextMode;
  vb::Call(regs);
  RunInterpreter();

  int32_t result = kShellDone;
  if (gs.routines.setMode(gs.cur_mode, gs.logx) != 0) {
    result = kShellModeFailed;
  } else {
    PutPictureBack(picture);
    if (timer_ran) gs.routines.startRetraceTimer();
    LoadDacPalette(gs.current_palette);
    if (kept_palette != nullptr) std::memcpy(gs.current_palette, kept_palette, sizeof(Palette));
    SetView(picture.area.x1, picture.area.y1, picture.area.x2, picture.area.y2);
    if (redirected) resumeImageTarget();
  }
  std::free(kept_palette);
  std::free(picture.image);
  // Whether the timer runs (and at which period) and whether drawing goes into an image is
  // what the steps above left, not what it was.
  constexpr uint32_t kStateNow = kLibRetraceTimer | kLibFixedTimerPeriod | kLibDrawToImage;
  gs.lib_flags = (flags_on_entry & ~kStateNow) | (gs.lib_flags & kStateNow);
  return result;
}

}  // namespace svga
