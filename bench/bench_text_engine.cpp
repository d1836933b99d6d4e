// The editor's document engine at the sizes the editor allows: a 25 MiB load,
// one typed character in a 1 KiB and in a 25 MiB document (the two should
// cost the same), the first edit after a jump across the whole document (the
// gap's one move), and line lookups both ways.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>

#include "core/text/text_engine.h"

namespace kelp {
namespace {

// Lines of 20 to 100 units with CR LF breaks, as the editor holds a loaded file.
std::u16string MakeDocument(std::size_t units) {
  std::mt19937 random(17);
  std::u16string text;
  text.reserve(units + 128);
  while (text.size() < units) {
    text.append(20 + random() % 80, static_cast<char16_t>(u'a' + random() % 26));
    text += u"\r\n";
  }
  text.resize(units);
  return text;
}

constexpr std::size_t kBig = 25 * 1024 * 1024 / 2;  // a 25 MiB file of one-byte characters, in UTF-16 units

void BM_Load25MiB(benchmark::State& state) {
  const std::u16string text = MakeDocument(kBig);
  TextEngine engine;
  for (auto _ : state) {
    engine.SetText(text);
    benchmark::DoNotOptimize(engine.LineCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_Load25MiB)->Unit(benchmark::kMillisecond);

// A character typed in the middle and taken back by Backspace, so the document keeps its size.
void BM_TypeCharacter(benchmark::State& state) {
  TextEngine engine;
  engine.SetText(MakeDocument(static_cast<std::size_t>(state.range(0))));
  const std::size_t at = engine.Length() / 2;
  engine.Select(at, at);
  for (auto _ : state) {
    engine.ReplaceSelection(u"x", EditKind::Typing);
    engine.Replace(at, at + 1, u"");
    benchmark::DoNotOptimize(engine.LineFromPosition(at));
  }
}
BENCHMARK(BM_TypeCharacter)->Arg(1024 / 2)->Arg(kBig)->Unit(benchmark::kMicrosecond);

// The worst single edit: the gap travels the whole document.
void BM_EditAtTheOtherEnd(benchmark::State& state) {
  TextEngine engine;
  engine.SetText(MakeDocument(kBig));
  bool atStart = true;
  for (auto _ : state) {
    const std::size_t at = atStart ? 0 : engine.Length();
    engine.Replace(at, at, u"x");
    atStart = !atStart;
  }
}
BENCHMARK(BM_EditAtTheOtherEnd)->Unit(benchmark::kMillisecond);

void BM_LineLookups(benchmark::State& state) {
  TextEngine engine;
  engine.SetText(MakeDocument(kBig));
  // An edit in the middle, so the lookups cross the index's split.
  engine.Replace(engine.Length() / 2, engine.Length() / 2, u"x\r\n");
  std::mt19937 random(3);
  std::uniform_int_distribution<std::size_t> anywhere(0, engine.Length());
  for (auto _ : state) {
    const std::size_t line = engine.LineFromPosition(anywhere(random));
    benchmark::DoNotOptimize(engine.LineStart(line));
  }
}
BENCHMARK(BM_LineLookups);

}  // namespace
}  // namespace kelp
