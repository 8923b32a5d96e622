/*
 * Turns printf-style arguments into one finished string on the stack and passes it to LogWrite,
 * testing the log flag first to spare the formatting.
 */
#include "svga/files/log_format.h"

#include <cstdarg>
#include <cstdio>

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/files/report_log.h"

namespace svga {

void LogFormatted(const char* format, ...) {
  if ((gs.lib_flags & kLibReportLog) == 0) return;
  char entry[kLogEntryChars];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(entry, sizeof entry, format, arguments);
  va_end(arguments);
  LogWrite(entry);
}

}  // namespace svga
