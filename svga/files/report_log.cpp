#include "svga/files/report_log.h"

#include <unistd.h>

#include <cstdio>

#include "svga/core/flags.h"
#include "svga/core/graphics_state.h"
#include "svga/platform/keyboard.h"

namespace svga {

int CreateReport() {
  int number = 0;
  for (; number < kReportNameCount; ++number) {
    std::snprintf(gs.report_name, sizeof gs.report_name, "%s%d", kReportBaseName, number);
    std::FILE* existing = std::fopen(gs.report_name, "r");
    if (existing == nullptr) break;  // a name that cannot be opened is free
    std::fclose(existing);
  }
  if (number == kReportNameCount) {
    gs.report_name[0] = '\0';
    return 1;
  }
  std::FILE* report = std::fopen(gs.report_name, "a");
  if (report == nullptr) {
    gs.report_name[0] = '\0';
    return 1;
  }
  char header[128];
  const int length = std::snprintf(header, sizeof header,
                                   "\n\nReport file %s successfully created \n"
                                   "============================================\n\n",
                                   gs.report_name);
  const bool written = std::fputs(header, report) >= 0;
  if (std::fclose(report) != 0 || !written || length < 0) {
    // A disk too full for the header: no report rather than an empty or cut one.
    std::remove(gs.report_name);
    gs.report_name[0] = '\0';
    return 1;
  }
  return 0;
}

void LogWrite(const char* text) {
  if ((gs.lib_flags & kLibReportLog) == 0 || text == nullptr) return;
  if (gs.report_name[0] == '\0') return;
  std::FILE* report = std::fopen(gs.report_name, "a");
  if (report == nullptr) return;
  // An entry that does not fit (a full disk) is cut off again: the report holds whole
  // entries only.
  std::fseek(report, 0, SEEK_END);
  const long before = std::ftell(report);
  const bool written = std::fputs(text, report) >= 0;
  if ((std::fclose(report) != 0 || !written) && before >= 0) {
    [[maybe_unused]] const int cut = truncate(gs.report_name, before);
  }
  if ((gs.lib_flags & kLibReportEcho) != 0) {
    std::printf("%s\n", text);
    std::fflush(stdout);
    WaitKey();
  }
}

}  // namespace svga
