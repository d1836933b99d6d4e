// The inner loops of loading and saving at each width this processor has
// (plain, SSE2, AVX2), on a block that stays in the cache, so the figures are
// the loops' own and not the memory's: MB/s of the bytes or units read.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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
  }
}

const bool registered = (RegisterEachWidth(), true);

}  // namespace
}  // namespace kelp
