/*
 * Shows frames in an SDL window and turns SDL's events into key strokes and mouse events. A frame
 * enters through show, which uploads it to a texture and has present draw it; present also records
 * the rectangle the picture covers, and queueMouse uses that to turn pointer positions into frame
 * pixels. takeKeys is what drains SDL's event queue, so mouse events can be taken only after it
 * has run. Closing the window delivers the quit keys, sets closed_ and frees the SDL objects,
 * after which show and present return early.
 */
#include "frontends/window_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "frontends/key_codes.h"
#include "frontends/png_file.h"

namespace frontends {
namespace {

// 320x200 and other small modes are shown twice the size; larger ones as they are. Both
// shrink to fit the usable area of the screen.
constexpr int kSmallModeWidth = 400;
constexpr int kSmallModeScale = 2;
constexpr int kStartWidth = 640;
constexpr int kStartHeight = 400;

// Covers keys that are not taken from text input; printable characters come through SDL_TEXTINPUT
// instead. On false, `key` is untouched and handle goes on to the Ctrl+letter case.
bool SpecialKey(SDL_Keycode code, vpc::KeyStroke& key) {
  switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = kEnterKey; return true;
    case SDLK_ESCAPE: key = kEscapeKey; return true;
    case SDLK_BACKSPACE: key = kBackspaceKey; return true;
    case SDLK_TAB: key = kTabKey; return true;
    case SDLK_UP: key = kUpKey; return true;
    case SDLK_DOWN: key = kDownKey; return true;
    case SDLK_LEFT: key = kLeftKey; return true;
    case SDLK_RIGHT: key = kRightKey; return true;
    case SDLK_HOME: key = kHomeKey; return true;
    case SDLK_END: key = kEndKey; return true;
    case SDLK_PAGEUP: key = kPageUpKey; return true;
    case SDLK_PAGEDOWN: key = kPageDownKey; return true;
    case SDLK_INSERT: key = kInsertKey; return true;
    case SDLK_DELETE: key = kDeleteKey; return true;
    default: return false;
  }
}

// 8:5 frames were shown on 4:3 screens: each row is 1.2 pixels high.
double DisplayAspect(int width, int height) { return width * 5 == height * 8 ? 1.2 : 1.0; }

// Drivers that open nothing a person can see; SDL falls back to them when no display is
// there, unless told otherwise.
bool InvisibleDriver(const char* driver) {
  if (driver == nullptr) return true;
  const std::string_view name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER=dummy and the dummy driver running, the choice was deliberate and the
  // driver is accepted; with the variable unset it counts as invisible.
  return asked == nullptr || name != asked;
}

// The bit order differs from SDL's, whose masks are left 1, middle 2, right 4: here right is 2 and
// middle is 4, so the value cannot be passed on as it is.
uint8_t MouseButtons(uint32_t sdl_buttons) {
  uint8_t buttons = 0;
  if (sdl_buttons & SDL_BUTTON_LMASK) buttons |= 1;
  if (sdl_buttons & SDL_BUTTON_RMASK) buttons |= 2;
  if (sdl_buttons & SDL_BUTTON_MMASK) buttons |= 4;
  return buttons;
}

}  // namespace

std::unique_ptr<WindowFrontend> WindowFrontend::Create(const WindowOptions& options,
                                                       std::string& error) {
  // Ctrl+C in the terminal ends the run as usual instead of becoming a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL reads this hint when a texture is created, so it must be set before show makes one.
  // Nearest sampling keeps pixel edges hard.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  if (InvisibleDriver(SDL_GetCurrentVideoDriver())) {
    const char* driver = SDL_GetCurrentVideoDriver();
    error = std::string("cannot open a window: no display (SDL chose its '") +
            (driver ? driver : "none") + "' driver)";
    // Comes after the message is built, because the driver name belongs to SDL.
    SDL_Quit();
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<WindowFrontend> frontend(new WindowFrontend());
  frontend->options_ = options;
  frontend->window_ =
      SDL_CreateWindow(frontend->options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                       SDL_WINDOWPOS_CENTERED, kStartWidth, kStartHeight, SDL_WINDOW_RESIZABLE);
  if (frontend->window_) frontend->renderer_ = SDL_CreateRenderer(frontend->window_, -1, 0);
  if (!frontend->renderer_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;  // the destructor releases what was made
  }
  // Without text input SDL sends no SDL_TEXTINPUT events, and handle would get no ordinary
  // characters.
  SDL_StartTextInput();
  frontend->present();
  return frontend;
}

WindowFrontend::~WindowFrontend() {
  close();
  // The window is the program's only SDL user; SDL_Quit also lets go of what the video
  // subsystem started (the D-Bus connection among it).
  SDL_Quit();
}

// Goes from the texture to the window because each object depends on the next. The pointers are
// cleared so that the destructor's call after a quit event does nothing.
void WindowFrontend::close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void WindowFrontend::fitWindowTo(int width, int height) {
  // In full screen the window keeps its size, and present fits the new picture into it.
  if (full_screen_) {
    present();
    return;
  }
  double scale = options_.scale > 0         ? options_.scale
                 : width <= kSmallModeWidth ? kSmallModeScale
                                            : 1;
  // Reads aspect_, so show must set that before calling here.
  const double shown_height = height * aspect_;
  SDL_Rect usable{0, 0, 0, 0};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const bool bounded = display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0 &&
                       usable.w > 0 && usable.h > 0;
  // Never larger than the desktop leaves room for: scaled down to fit when needed.
  if (bounded) scale = std::min({scale, double(usable.w) / width, double(usable.h) / shown_height});
  // A 320x200 frame with no scale option has a shown height of 240 and scale 2, giving 640x480. If
  // the usable area is only 600x400, the scale drops to min(2, 1.875, 1.667) and the window
  // becomes 533x400.
  const int window_width = std::max(1, int(std::lround(width * scale)));
  const int window_height = std::max(1, int(std::lround(shown_height * scale)));
  SDL_SetWindowSize(window_, window_width, window_height);
  if (!bounded) return;
  // Grown from its top left corner the window may run off the screen: move it back on.
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  // A window 640 wide at x = 1500 on a usable area from 0 to 1920 moves to 1280. The inner max
  // keeps the upper bound from falling below the lower one, which std::clamp requires.
  x = std::clamp(x, usable.x, std::max(usable.x, usable.x + usable.w - window_width));
  y = std::clamp(y, usable.y, std::max(usable.y, usable.y + usable.h - window_height));
  SDL_SetWindowPosition(window_, x, y);
}

// Full screen as a borderless window over the whole display: it needs no help from a
// window manager (SDL's desktop full screen asks one and, without one, does nothing) and
// no mode change.
void WindowFrontend::toggleFullScreen() {
  if (full_screen_) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    full_screen_ = false;
  } else {
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // Checked before anything is saved or changed, so a failure leaves the window as it was.
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
    // Position and size must be saved before the calls below overwrite them; they are what the
    // other branch goes back to.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    full_screen_ = true;
  }
  present();
}

void WindowFrontend::writeFrame() {
  const std::string& prefix = options_.message_prefix;
  // last_frame_ still holds the old picture after a switch to text mode, so has_picture_ has to
  // decide.
  if (!has_picture_ || last_frame_.width <= 0) {
    std::cerr << prefix << "no picture to write: the screen is in text mode\n";
    return;
  }
  std::error_code failure;
  std::filesystem::create_directories(options_.frame_directory, failure);
  // Takes the lowest free number, so gaps are filled: with 0001 and 0003 present, the next file is
  // 0002.
  for (int number = 1; number <= 9999; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "screen-%04d.png", number);
    const std::filesystem::path path = std::filesystem::path(options_.frame_directory) / name;
    // The error_code overload does not throw; if the check itself fails it returns false, and the
    // name is tried.
    if (std::filesystem::exists(path, failure)) continue;
    std::string error;
    if (WritePng(last_frame_, path.string(), error)) {
      std::cerr << prefix << "wrote the screen to " << path.string() << "\n";
    } else {
      std::cerr << prefix << error << "\n";
    }
    // One attempt per key press: a failed write is reported and not retried under the next number.
    return;
  }
  std::cerr << prefix << "no free name for the screen in " << options_.frame_directory << "\n";
}

void WindowFrontend::show(const vpc::Frame& frame, ShowReason reason) {
  if (!window_) return;
  // The size must match exactly because SDL_UpdateTexture reads height rows of width * 3 bytes:
  // 192000 bytes for 320x200. Widening to size_t first keeps the product from overflowing int.
  const bool picture = frame.graphics && frame.width > 0 && frame.height > 0 &&
                       frame.rgb.size() == size_t(frame.width) * frame.height * 3;
  if (!picture) {
    // The title changes only on the step from picture to text, not on each text frame.
    if (has_picture_) SDL_SetWindowTitle(window_, (options_.title + " - text mode").c_str());
    has_picture_ = false;
    present();
    return;
  }
  // The texture outlives a spell of text mode, so coming back at the same size neither recreates
  // it nor resizes a window the user may have adjusted.
  if (!texture_ || frame.width != texture_width_ || frame.height != texture_height_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                 frame.width, frame.height);
    // With texture_ left null, the next picture tries to create it again.
    if (!texture_) return;
    texture_width_ = frame.width;
    texture_height_ = frame.height;
    aspect_ = DisplayAspect(frame.width, frame.height);
    fitWindowTo(frame.width, frame.height);
    const std::string title =
        options_.title + " - " + std::to_string(frame.width) + "x" + std::to_string(frame.height);
    SDL_SetWindowTitle(window_, title.c_str());
  } else if (!has_picture_) {
    // Same size as before the text mode, so only the title needs putting back.
    const std::string title =
        options_.title + " - " + std::to_string(frame.width) + "x" + std::to_string(frame.height);
    SDL_SetWindowTitle(window_, title.c_str());
  }
  SDL_UpdateTexture(texture_, nullptr, frame.rgb.data(), frame.width * 3);
  // A copy, so F12 can write the picture later, whatever the caller does with its frame.
  last_frame_ = frame;
  has_picture_ = true;
  present();
}

void WindowFrontend::present() {
  if (!renderer_) return;
  // The black clear provides the bars beside the picture, and the whole window when there is no
  // picture.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (has_picture_ && texture_) {
    int output_width = 0, output_height = 0;
    SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
    // Letterboxed: the largest rectangle of the picture's proportions on the screen.
    const double shown_height = texture_height_ * aspect_;
    // For 320x200 in a 1920x1080 output the shown height is 240 and the scale is min(6, 4.5) =
    // 4.5, so the picture is 1440x1080 at x = 240, y = 0.
    const double scale =
        std::min(double(output_width) / texture_width_, double(output_height) / shown_height);
    // At least 1 in each direction, because queueMouse divides by these sizes.
    picture_width_ = std::max(1, int(texture_width_ * scale));
    picture_height_ = std::max(1, int(shown_height * scale));
    picture_x_ = (output_width - picture_width_) / 2;
    picture_y_ = (output_height - picture_height_) / 2;
    const SDL_Rect target{picture_x_, picture_y_, picture_width_, picture_height_};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
}

void WindowFrontend::queueMouse(int window_x, int window_y, uint32_t sdl_buttons) {
  if (!has_picture_) return;
  // The window may be drawn at a different pixel density than its coordinates.
  int window_width = 0, window_height = 0, output_width = 0, output_height = 0;
  SDL_GetWindowSize(window_, &window_width, &window_height);
  SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
  const double density = window_width > 0 ? double(output_width) / window_width : 1.0;
  // With a 1440x1080 picture at x = 240 and density 1, window position (960, 540) gives (960 -
  // 240) * 320 / 1440 = 160 and 540 * 200 / 1080 = 100.
  const int x = int((window_x * density - picture_x_) * texture_width_ / picture_width_);
  const int y = int((window_y * density - picture_y_) * texture_height_ / picture_height_);
  MouseEvent event;
  // A pointer on the black bars or outside the window lands on the nearest edge pixel.
  event.x = std::clamp(x, 0, texture_width_ - 1);
  event.y = std::clamp(y, 0, texture_height_ - 1);
  event.buttons = MouseButtons(sdl_buttons);
  // Drops the oldest event when full. Each event carries the complete button state, so the newest
  // one stays correct on its own.
  if (mouse_events_.size() == kMouseQueueLimit) mouse_events_.pop_front();
  mouse_events_.push_back(event);
}

void WindowFrontend::handle(const SDL_Event& event, std::vector<vpc::KeyStroke>& keys) {
  switch (event.type) {
    case SDL_QUIT:
      // Closing the last window can bring both a window close event and SDL_QUIT; the flag makes
      // the second one do nothing, so the quit keys are sent once.
      if (!closed_) {
        keys.push_back(QuitKey());
        keys.push_back(kEscapeKey);
        closed_ = true;
        close();
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        handle(quit, keys);
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        present();
      }
      break;
    case SDL_TEXTINPUT:
      for (const char* at = event.text.text; *at; ++at) {
        const auto code = static_cast<uint8_t>(*at);
        // The text is UTF-8: bytes from 0x80 up are skipped, so a non-ASCII letter gives no key.
        if (code >= 0x20 && code < 0x7F) keys.push_back(KeyForCharacter(code));
      }
      break;
    case SDL_KEYDOWN: {
      vpc::KeyStroke key;
      const SDL_Keycode code = event.key.keysym.sym;
      // Tested before SpecialKey, which would otherwise send Enter to the program. Auto-repeats
      // are swallowed too, so holding the keys toggles once.
      if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT)) {
        if (event.key.repeat == 0) toggleFullScreen();
      } else if (code == SDLK_F12) {
        if (event.key.repeat == 0) writeFrame();
      } else if (SpecialKey(code, key)) {
        keys.push_back(key);
      } else if ((event.key.keysym.mod & KMOD_CTRL) && code >= SDLK_a && code <= SDLK_z) {
        // Letter key codes are consecutive, so Ctrl+A to Ctrl+Z become the control characters 1 to
        // 26; Ctrl+C gives 3.
        keys.push_back(KeyForCharacter(static_cast<uint8_t>(code - SDLK_a + 1)));
      }
      break;
    }
    case SDL_MOUSEMOTION: queueMouse(event.motion.x, event.motion.y, event.motion.state); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // A button event names just the button that changed, so the full set of held buttons is
      // asked from SDL.
      const uint32_t held = SDL_GetMouseState(nullptr, nullptr);
      // While a button is held the window keeps the pointer, so a drag that leaves it
      // still moves the cursor (to the edge) and its release is not lost.
      SDL_CaptureMouse(held != 0 ? SDL_TRUE : SDL_FALSE);
      queueMouse(event.button.x, event.button.y, held);
      break;
    }
    default: break;
  }
}

// Appends to `keys` and returns once the queue is empty; it does not wait.
void WindowFrontend::takeKeys(std::vector<vpc::KeyStroke>& keys) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event, keys);
}

void WindowFrontend::waitForInput(int timeout_ms) {
  if (closed_) return;
  // The null event leaves what arrived in SDL's queue, where takeKeys finds it.
  SDL_WaitEventTimeout(nullptr, timeout_ms);
}

void WindowFrontend::takeMouse(std::vector<MouseEvent>& events) {
  events.insert(events.end(), mouse_events_.begin(), mouse_events_.end());
  mouse_events_.clear();
}

// Empties the same queue as takeMouse, so an event goes to whichever is called first.
std::vector<MouseEvent> WindowFrontend::takeMouseEvents() {
  std::vector<MouseEvent> events(mouse_events_.begin(), mouse_events_.end());
  mouse_events_.clear();
  return events;
}

}  // namespace frontends
