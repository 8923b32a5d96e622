// The report log: a numbered plain-text file ("GRAP_INF." and 0..999) in the current
// directory that InitGraphics and SetS8Mode describe their steps in, while the
// application has switched it on.
#pragma once

namespace svga {

/// Report log files are named this and a number.
inline constexpr char kReportBaseName[] = "GRAP_INF.";
/// The numbers a report log file can take, 0 up.
inline constexpr int kReportNameCount = 1000;

/// Takes the first free name GRAP_INF.0 .. GRAP_INF.999 into `report_name` and creates the
/// file with its header. 0 on success; 1 when every name is taken or the file cannot be
/// created or its header not written whole (the file is then removed; `report_name` is
/// empty, so later entries go nowhere).
int CreateReport();

/// Appends one preformatted entry (it carries its own newlines) to the report file while
/// lib_flags has kLibReportLog (bit 24). The file is opened and closed for every entry, so
/// the report is complete up to the last one; an entry that cannot be written whole (a
/// full disk) is cut off again, so the report holds whole entries only. With kLibReportEcho (bit
/// 25) the entry is also written to standard output, followed by a newline, and a key is awaited.
/// Every failure is silent.
void LogWrite(const char* text);

}  // namespace svga
