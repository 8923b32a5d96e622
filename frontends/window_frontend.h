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

class WindowFrontend final : public Display, public KeySource {
 public:
  // Opens the window. nullptr with a one-line reason in `error` when there is no display.
  static std::unique_ptr<WindowFrontend> Create(std::string_view title, std::string& error);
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
  static constexpr size_t kMouseQueueLimit = 64;

 private:
  WindowFrontend() = default;
  void handle(const SDL_Event& event, std::vector<vpc::KeyStroke>& keys);
  void close();
  void present();
  void fitWindowTo(int width, int height);
  void queueMouse(int window_x, int window_y, uint32_t sdl_buttons);

  std::string title_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0;
  int texture_height_ = 0;
  bool has_picture_ = false;
  bool closed_ = false;
  // Where the picture lies in the window, to turn mouse positions into frame pixels.
  int picture_x_ = 0, picture_y_ = 0, picture_width_ = 1, picture_height_ = 1;
  std::deque<MouseEvent> mouse_events_;
};

}  // namespace frontends
