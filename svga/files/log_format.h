// Report-log entries with numbers in them: the text is formatted into one entry buffer of
// 200 characters, as every entry is, and handed to LogWrite.
#pragma once

namespace svga {

inline constexpr int kLogEntryChars = 200;

// Formats like printf (a longer result is cut to the buffer) and writes the entry. Does
// nothing at all while the report log is off.
void LogFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace svga
