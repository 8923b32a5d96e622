// The mouse escapes of key scripts:
//   \m(X,Y)      move the pointer to screen pixel X,Y (decimal, 0..32767, at most 5 digits)
//   \m+l  \m-l   press / release the left button
//   \m+r  \m-r   press / release the right button
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "frontends/script_step.h"

namespace frontends {

struct MouseEscape {
  enum class Outcome : uint8_t {
    done,        // `step` and `length` hold the escape
    incomplete,  // the text ends inside an escape that could still be whole
    malformed,   // `problem` says what is wrong at `problem_at`
  };
  Outcome outcome = Outcome::malformed;
  ScriptStep step;
  size_t length = 0;  // characters of the whole escape, its backslash included
  std::string problem;
  size_t problem_at = 0;
};

// The escape whose backslash is at `at`, followed by 'm', in `text`.
MouseEscape ParseMouseEscape(std::string_view text, size_t at);

}  // namespace frontends
