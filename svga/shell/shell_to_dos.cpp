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
#include "svga/files/name_helpers.h"
#include "svga/image/image_list.h"
#include "svga/modes/vesa_bios.h"
#include "svga/mouse/mouse_shell.h"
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

// The screen picture: a listed image of the view under a generated name, so that a
// cursor or a text field that looks images up by name meets no stranger.
struct ScreenPicture {
  char name[kImageNameChars + 1] = {};
  ImageRecord* image = nullptr;
  Box area;
  Rect16 rect;
};

bool SavePicture(ScreenPicture& picture) {
  picture.area = CurrentView();
  const int32_t width = picture.area.x2 - picture.area.x1 + 1;
  const int32_t height = picture.area.y2 - picture.area.y1 + 1;
  char unique[16];
  UniqueName(unique);
  CopyName(picture.name, unique, kImageNameChars);
  if (CreateImage(width, height, gs.color_bits, picture.name, gs.current_palette_name) != 0) {
    return false;
  }
  picture.image = GetImage(picture.name);
  if (picture.image == nullptr) return false;
  picture.rect = {static_cast<int16_t>(picture.area.x1), static_cast<int16_t>(picture.area.y1),
                  static_cast<int16_t>(picture.area.x2), static_cast<int16_t>(picture.area.y2)};
  return true;
}

void ReleasePicture(ScreenPicture& picture) {
  UnloadImage(picture.name);
  picture.image = nullptr;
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

  // Drawing into an image is stepped out of for the picture and resumed afterwards.
  const bool redirected = (gs.lib_flags & kLibDrawToImage) != 0;
  if (redirected && drawToScreen() != kTargetDone) return kShellNoPicture;
  ScreenPicture picture;
  if (!SavePicture(picture)) {
    if (redirected) resumeImageTarget();
    return kShellNoPicture;
  }
  // The cursor is found again afterwards by its image's name.
  if ((gs.lib_flags & kLibMouseShown) != 0 && FindImageName(gs.mouse_image) == nullptr) {
    ReleasePicture(picture);
    if (redirected) resumeImageTarget();
    return kShellCursorUnnamed;
  }
  // The picture is taken without the cursor; the cursor is made again over it afterwards.
  const KeptCursor cursor = TakeDownCursor();
  gs.routines.getImage(&picture.rect, picture.image, picture.area.x1, picture.area.y1);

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
    gs.routines.putImage(&picture.rect, picture.image, picture.area.x1, picture.area.y1);
    if (timer_ran) gs.routines.startRetraceTimer();
    LoadDacPalette(gs.current_palette);
    if (kept_palette != nullptr) std::memcpy(gs.current_palette, kept_palette, sizeof(Palette));
    SetView(picture.area.x1, picture.area.y1, picture.area.x2, picture.area.y2);
    RestoreCursor(cursor);
    if (redirected) resumeImageTarget();
  }
  std::free(kept_palette);
  // Also after a failed mode set: nothing can draw the picture back then.
  ReleasePicture(picture);
  // Whether the timer runs (and at which period), whether drawing goes into an image and
  // whether the cursor came back is what the steps above left, not what it was.
  constexpr uint32_t kStateNow =
      kLibRetraceTimer | kLibFixedTimerPeriod | kLibDrawToImage | kLibMouseShown;
  gs.lib_flags = (flags_on_entry & ~kStateNow) | (gs.lib_flags & kStateNow);
  return result;
}

}  // namespace svga
