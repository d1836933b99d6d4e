// The recent-files rules under any sequence of added paths: never more than
// the program keeps, never one file twice, the newest first, and a menu item
// for each entry with a caption that fits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/recent_files.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using kelp::fuzz::Require;

// Letters that fold across cases (Latin-1, Greek, Cyrillic) and path separators.
constexpr std::u16string_view kPathAlphabet = u"aAbB\u00E9\u00C9\u03C3\u03A3\u0434\u0414\\:.";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  std::vector<std::u16string> list;
  while (provider.remaining_bytes() > 0) {
    const std::u16string path = provider.ConsumeBool() ? kelp::fuzz::TextFrom(provider, kPathAlphabet, 6)
                                                       : kelp::fuzz::AnyText(provider, 64);
    const std::vector<std::u16string> before = list;
    const bool added = kelp::AddRecentFile(list, path);
    Require(list.size() <= kelp::kMaxRecentFiles, "no more than the program keeps");
    if (added) {
      Require(list.front() == path, "an added path comes first");
    } else {
      Require(list == before, "a path already listed changes nothing");
      bool listed = false;
      for (const auto& entry : list) listed = listed || kelp::SameFileName(entry, path);
      Require(listed, "a path is refused only when an equal one is listed");
    }
    for (std::size_t i = 0; i < list.size(); ++i)
      for (std::size_t j = i + 1; j < list.size(); ++j)
        Require(!kelp::SameFileName(list[i], list[j]), "no file twice");
  }
  const auto menu = kelp::BuildRecentFilesMenu(list);
  Require(menu.size() == std::max<std::size_t>(list.size(), 1), "an item for each entry, or \"No files\"");
  for (std::size_t i = 0; i < list.size(); ++i) {
    Require(menu[i].tag == static_cast<int>(i) && menu[i].opens, "each item opens its entry");
    Require(menu[i].caption.size() <= 32, "a caption fits the menu");
  }
  return 0;
}
