// Reading a settings file whose recent-files section was planted or corrupted
// to hold 32000 entries: start-up must not stall on it.
#include <benchmark/benchmark.h>

#include <string>

#include "core/settings/settings.h"

namespace kelp {
namespace {

constexpr int kPlantedEntries = 32000;

std::u16string PlantedSettingsText() {
  std::string text = "[Kelp]\r\nVersion=043000\r\n[RecentFiles]\r\nCount=" + std::to_string(kPlantedEntries) + "\r\n";
  for (int i = 0; i < kPlantedEntries; ++i)
    text += "File" + std::to_string(i) + "=C:\\Users\\someone\\Documents\\notes " + std::to_string(i) + ".txt\r\n";
  return std::u16string(text.begin(), text.end());
}

void BM_SettingsReadPlantedRecentFiles(benchmark::State& state) {
  const std::u16string fileText = PlantedSettingsText();
  const FontSettings font{u"Courier New", 1, 0, 10, 0};
  for (auto _ : state) benchmark::DoNotOptimize(ReadSettings(IniFile::Parse(fileText), u"Kelp", font));
}
BENCHMARK(BM_SettingsReadPlantedRecentFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelp
