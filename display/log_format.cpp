/*
 * Formats printf-style report messages and hands them to LogWrite while kLibReportLog is set.
 */
#include "display/log_format.h"

#include <cstdarg>
#include <cstdio>

#include "core/flags.h"
#include "core/graphics_state.h"
#include "display/report_log.h"

namespace svga {

void LogFormatted(const char* format, ...) {
  if ((gs.lib_flags & kLibReportLog) == 0) return;
  char entry[kLogEntryChars];
  va_list arguments;
  va_start(arguments, format);
  // Text longer than the buffer is cut, still NUL-terminated.
  std::vsnprintf(entry, sizeof entry, format, arguments);
  va_end(arguments);
  LogWrite(entry);
}

}  // namespace svga
