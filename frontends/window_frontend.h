// The window frontend (SDL2): the frame scaled in a window, keyboard and mouse forwarded.
// Built only when SDL2 is found (SVGA_HAVE_SDL2); this header does not need SDL's.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/display.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace frontends {

struct WindowOptions {
  std::string title;                  // the window's title; " - WIDTHxHEIGHT" follows in graphics
  int scale = 0;                      // pixels per frame pixel; 0: 2 for small modes, else 1
  std::string frame_directory = ".";  // where F12 writes the screen
  std::string message_prefix;         // in front of what the window says on standard error
};

// Keys the window keeps for itself: Alt+Enter toggles full screen, F12 writes the frame
// as the next free FRAME_DIRECTORY/screen-NNNN.png and says so on standard error.
class WindowFrontend final : public Display, public KeySource {
 public:
  // Opens the window. nullptr with a one-line reason in `error` when there is no display.
  // SDL's offscreen and dummy drivers count as none unless SDL_VIDEODRIVER asks for them:
  // they would "open" a window nobody can see.
  static std::unique_ptr<WindowFrontend> Create(const WindowOptions& options, std::string& error);
  ~WindowFrontend() override;

  WindowFrontend(const WindowFrontend&) = delete;
  WindowFrontend& operator=(const WindowFrontend&) = delete;

  // Display
  void show(const vpc::Frame& frame, ShowReason reason) override;

  // KeySource. Closing the window gives 'q', then Escape, and ends the input.
  void takeKeys(std::vector<vpc::KeyStroke>& keys) override;
  void waitForInput(int timeout_ms) override;
  bool ended() const override { return closed_; }

  // Mouse motion and button changes since the last call, oldest first; the queue keeps
  // the newest kMouseQueueLimit events.
  std::vector<MouseEvent> takeMouseEvents();
  void takeMouse(std::vector<MouseEvent>& events) override;
  static constexpr size_t kMouseQueueLimit = 64;

 private:
  WindowFrontend() = default;
  void handle(const SDL_Event& event, std::vector<vpc::KeyStroke>& keys);
  void close();
  void present();
  void fitWindowTo(int width, int height);
  void toggleFullScreen();
  void writeFrame();
  void queueMouse(int window_x, int window_y, uint32_t sdl_buttons);

  WindowOptions options_;
  vpc::Frame last_frame_;  // what F12 writes
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0;
  int texture_height_ = 0;
  // The picture's height on the screen per frame row: 1.2 for the 8:5 modes (320x200,
  // 640x400), which a PC showed on a 4:3 screen.
  double aspect_ = 1.0;
  bool has_picture_ = false;
  bool closed_ = false;
  bool full_screen_ = false;
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } windowed_;  // where the window was before full screen
  // Where the picture lies in the window, to turn mouse positions into frame pixels.
  int picture_x_ = 0, picture_y_ = 0, picture_width_ = 1, picture_height_ = 1;
  std::deque<MouseEvent> mouse_events_;
};

}  // namespace frontends
