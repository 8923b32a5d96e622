// Text on the shared workload "text": the twelve-line paragraph (783 characters) in the
// shipped 8x8 font, line i at (8, 8 + 10i), colour 15, with a transparent background
// (DrawFontTextColour) and an opaque one of colour 0 (DrawFontTextColourOpaque).
//
// Drawing targets: a memory image (the window fields pointed at its pixels, bank switching
// off) and the virtual PC's linear framebuffer (screen_target.h), at 640x480 and 1024x768.
// The pixels counted are those of the cells, 64 per character.
//
// Run: build/bench/text_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "screen_target.h"
#include "svga/core/graphics_state.h"
#include "svga/files/data_files.h"
#include "svga/text/font_list.h"
#include "svga/text/text_drawing.h"
#include "text_workload.h"
#include "workload_support.h"

namespace {

using bench::kSizes;
using bench::Name;
using bench::Open;
using bench::Report;
using bench::Size;
using bench::Target;

using bench::kParagraph;
constexpr int64_t kCharacters = bench::kParagraphCharacters;
constexpr int32_t kForeground = 15;
constexpr int32_t kBackground = 0;

std::shared_ptr<void> OpenFramebuffer(const Size& size, std::string& error) {
  return bench::OpenScreen(bench::ScreenAccess::framebuffer, size.width, size.height, error);
}

const Target kTargets[] = {{"image", bench::OpenImage}, {"framebuffer", OpenFramebuffer}};

void Paragraph(benchmark::State& state, const Target& target, const Size& size, bool opaque) {
  std::shared_ptr<void> opened = Open(state, target, size);
  if (!opened) return;
  svga::SetSearchDirectory(0, SVGA_FONT_DIR);
  const svga::Font* font = svga::GetFont("vga8");
  if (font == nullptr || font->cell_width != 8 || font->cell_height != 8) {
    state.SkipWithError("no 8x8 font vga8.sft in " SVGA_FONT_DIR);
    return;
  }
  int64_t characters = 0;
  for (const char* line : kParagraph) characters += static_cast<int64_t>(std::strlen(line));
  if (characters != kCharacters) {
    state.SkipWithError("the paragraph is not the workload's");
    return;
  }
  for (auto _ : state) {
    for (int32_t i = 0; i < 12; ++i) {
      const int32_t end =
          opaque ? svga::DrawFontTextColourOpaque(font, 8, 8 + 10 * i, kParagraph[i], kForeground,
                                                  kBackground)
                 : svga::DrawFontTextColour(font, 8, 8 + 10 * i, kParagraph[i], kForeground);
      benchmark::DoNotOptimize(end);
    }
    benchmark::ClobberMemory();
  }
  Report(state, kCharacters * 64, kCharacters);
  svga::UnloadFonts(1);
}

const bool registered = [] {
  for (const Size& size : kSizes) {
    for (const Target& target : kTargets) {
      const std::string on = std::string("svga_") + target.name;
      benchmark::RegisterBenchmark(
          Name("text_transparent", on + "_DrawFontTextColour", size).c_str(), Paragraph, target,
          size, false);
      benchmark::RegisterBenchmark(
          Name("text_opaque", on + "_DrawFontTextColourOpaque", size).c_str(), Paragraph, target,
          size, true);
    }
  }
  return true;
}();

}  // namespace
