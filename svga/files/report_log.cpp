#include "svga/files/report_log.h"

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
  std::fprintf(report,
               "\n\nReport file %s successfully created \n"
               "============================================\n\n",
               gs.report_name);
  std::fclose(report);
  return 0;
}

void LogWrite(const char* text) {
  if ((gs.lib_flags & kLibReportLog) == 0 || text == nullptr) return;
  if (gs.report_name[0] == '\0') return;
  std::FILE* report = std::fopen(gs.report_name, "a");
  if (report == nullptr) return;
  std::fprintf(report, "%s", text);
  std::fclose(report);
  if ((gs.lib_flags & kLibReportEcho) != 0) {
    std::printf("%s\n", text);
    std::fflush(stdout);
    WaitKey();
  }
}

}  // namespace svga
