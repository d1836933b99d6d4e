// Laying out a 25 MiB document for printing, in MB/s of the document's
// characters. The measure sums a width per character, as a printer font's
// advance widths add up, so each measured run costs its length.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench/text_tools_sample.h"
#include "core/view/print_layout.h"

namespace kelp {
namespace {

class AdvanceWidths final : public TextMeasure {
 public:
  AdvanceWidths() {
    for (std::size_t c = 0; c < widths_.size(); ++c) widths_[c] = 30 + static_cast<int>(c % 7) * 5;
  }
  int Width(std::u16string_view run) const override {
    int width = 0;
    for (const char16_t c : run) width += widths_[c & 0xFF];
    return width;
  }

 private:
  std::array<int, 256> widths_{};
};

const std::u16string& Prose() {
  static const std::u16string text = bench::EditorText(bench::MakeProse(bench::kSampleBytes));
  return text;
}

void LayOut(benchmark::State& state, const std::u16string& text, int width) {
  const AdvanceWidths measure;
  for (auto _ : state) benchmark::DoNotOptimize(LayOutPrintLines(text, 8, measure, width));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// A4 at 600 dpi between margins of 20 mm: about a hundred characters a line.
void BM_PrintLayout(benchmark::State& state) { LayOut(state, Prose(), 4017); }
// A narrow column: most lines break, many several times.
void BM_PrintLayoutNarrow(benchmark::State& state) { LayOut(state, Prose(), 900); }
// One line without a break character, cut into pieces all the way.
void BM_PrintLayoutWorstLongWord(benchmark::State& state) {
  static const std::u16string text(bench::kSampleBytes, u'x');
  LayOut(state, text, 4017);
}
// Break characters far apart: each word is wider than the page.
void BM_PrintLayoutWorstLongWords(benchmark::State& state) {
  static const std::u16string text = [] {
    std::u16string words;
    while (words.size() < bench::kSampleBytes) words += std::u16string(100000, u'y') + u' ';
    return words;
  }();
  LayOut(state, text, 4017);
}

}  // namespace

BENCHMARK(BM_PrintLayout)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_PrintLayoutNarrow)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_PrintLayoutWorstLongWord)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_PrintLayoutWorstLongWords)->Unit(benchmark::kMillisecond)->MinTime(0.3);

}  // namespace kelp
