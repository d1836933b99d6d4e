// The inner loops of loading and saving at each width this processor has
// (plain, SSE2, AVX2), on a block that stays in the cache, so the figures are
// the loops' own and not the memory's: MB/s of the bytes or units read.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/text_tools_sample.h"
#include "core/encoding/text_vectors.h"

namespace kelp {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

// ASCII without a break: every routine runs to the end of the block.
const std::vector<unsigned char>& Bytes() {
  static const std::vector<unsigned char> bytes(kBlock, 'x');
  return bytes;
}
const std::vector<char16_t>& Units() {
  static const std::vector<char16_t> units(kBlock, u'x');
  return units;
}

// Prose in LF lines, as a loader reads it, and as the editor holds it (CR LF)
// for a writer: a break every few dozen bytes, and an "\xE9" now and then.
const std::string& ProseBytes() {
  static const std::string prose = bench::MakeProse(kBlock);
  return prose;
}
const std::u16string& ProseText() {
  static const std::u16string text = [] {
    std::u16string units;
    bench::FillEditorText(ProseBytes(), units);
    return units;
  }();
  return text;
}

template <typename Run>
void Measure(benchmark::State& state, std::size_t bytesRead, Run run) {
  for (auto _ : state) benchmark::DoNotOptimize(run());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytesRead));
}

void RegisterEachWidth() {
  for (const TextVectorRoutines& width : AvailableTextVectorRoutines()) {
    const std::string name = width.name;
    benchmark::RegisterBenchmark(("BM_AsciiRunLength/" + name).c_str(), [width](benchmark::State& state) {
      Measure(state, kBlock, [&] { return width.asciiRunLength(Bytes().data(), kBlock); });
    });
    benchmark::RegisterBenchmark(("BM_FindBreakInBytes/" + name).c_str(), [width](benchmark::State& state) {
      Measure(state, kBlock, [&] { return width.findBreakOrNulInBytes(Bytes().data(), kBlock); });
    });
    benchmark::RegisterBenchmark(("BM_FindBreakInUnits/" + name).c_str(), [width](benchmark::State& state) {
      Measure(state, 2 * kBlock, [&] { return width.findBreakOrNulInUnits(Units().data(), kBlock); });
    });
    benchmark::RegisterBenchmark(("BM_WidenBytes/" + name).c_str(), [width](benchmark::State& state) {
      std::vector<char16_t> out(kBlock);
      Measure(state, kBlock, [&] {
        width.widenBytes(Bytes().data(), kBlock, out.data());
        return out[kBlock - 1];
      });
    });
    benchmark::RegisterBenchmark(("BM_NarrowAsciiRun/" + name).c_str(), [width](benchmark::State& state) {
      std::vector<unsigned char> out(kBlock);
      Measure(state, 2 * kBlock, [&] { return width.narrowAsciiRun(Units().data(), kBlock, out.data()); });
    });
    benchmark::RegisterBenchmark(("BM_WidenProseWithCrLfBreaks/" + name).c_str(), [width](benchmark::State& state) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(ProseBytes().data());
      const std::size_t count = ProseBytes().size();
      std::vector<char16_t> out(2 * count);
      std::vector<std::size_t> starts(count);
      Measure(state, count, [&] {
        // A NUL-free text is read whole in one call.
        return width.widenWithCrLfBreaks(bytes, count, out.data(), starts.data()).lines;
      });
    });
    benchmark::RegisterBenchmark(("BM_NarrowProseWithLfBreaks/" + name).c_str(), [width](benchmark::State& state) {
      const std::u16string& text = ProseText();
      std::vector<unsigned char> out(text.size());
      Measure(state, 2 * text.size(), [&] {
        // The writer's loop: each unit the narrowing stops at goes as one byte.
        std::size_t read = 0, written = 0;
        while (read < text.size()) {
          const NarrowedRun run = width.narrowWithBreaks(text.data() + read, text.size() - read, NarrowedUnits::Ascii,
                                                         LineBreakStyle::Unix, out.data() + written);
          read += run.read;
          written += run.written;
          if (read < text.size()) out[written++] = static_cast<unsigned char>(text[read++]);
        }
        return written;
      });
    });
  }
}

const bool registered = (RegisterEachWidth(), true);

}  // namespace
}  // namespace kelp
