// Starting a program on the virtual PC: the options build the PC, a frontend shows its
// screen, the library is attached to it and the program runs. svgatest is one such
// program; svga/vpc.h offers the same start to any other.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace launcher {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// The watchdog ended a run that hung (--watchdog).
inline constexpr int kExitHang = 3;

struct HostedProgram {
  std::string_view name;     // in messages, the usage text and the window title
  std::string_view summary;  // the usage text's first sentence
  int (*run)() = nullptr;    // its result is the exit status of a run that started
  // For --list-cards: whether the program shows graphics on a card, asked after chipset
  // detection on it. Null: the list has no such column.
  bool (*shows_graphics)() = nullptr;
  // For --retrace-timer: tells the program whether to start the retrace timer once it has
  // set its graphics mode. Null: the program takes no such option.
  void (*use_retrace_timer)(bool on) = nullptr;
};

// `arguments` are those after the program name. Help and the card list go to `out`,
// problems to `err` as one line each, with the program's name in front. The result is
// the program's own, 1 when the PC could not be built or shown or a snapshot failed, 2
// for a bad option, card, video memory size, key script or snapshot directory. A run
// that the watchdog finds hung ends the process with kExitHang and a message.
int RunOnVirtualPc(std::span<const std::string_view> arguments, std::ostream& out,
                   std::ostream& err, const HostedProgram& program);

}  // namespace launcher
