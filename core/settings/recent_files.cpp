#include "core/settings/recent_files.h"

#include <algorithm>

namespace kelp {
namespace {

constexpr std::size_t kCaptionLength = 30;
constexpr std::size_t kCaptionHead = 3;
constexpr std::size_t kCaptionTail = 26;

bool IsOdd(char16_t c) { return (c & 1) != 0; }

// Upper case of a letter whose cases differ by one unit, upper case at the
// even (upperIsEven) or odd position of each pair.
char16_t PairUpper(char16_t c, bool upperIsEven) {
  return IsOdd(c) == upperIsEven ? static_cast<char16_t>(c - 1) : c;
}

// The simple upper-case mapping of Windows' file-name comparison, for the
// scripts a file name is likely to hold; every other unit stands for itself.
char16_t FoldCase(char16_t c) {
  const auto shift = [c](int by) { return static_cast<char16_t>(c - by); };
  if (c < 0x61) return c;
  if (c <= 0x7A) return shift(0x20);
  if (c == 0xB5) return u'\u039C';  // micro sign, upper-cased as Greek mu
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return shift(0x20);
  if (c == 0xFF) return u'\u0178';
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
    return PairUpper(c, true);
  }
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return PairUpper(c, false);
  if (c == 0x3AC) return u'\u0386';
  if (c >= 0x3AD && c <= 0x3AF) return shift(0x25);
  if (c == 0x3C2) return u'\u03A3';  // final sigma
  if (c >= 0x3B1 && c <= 0x3CB) return shift(0x20);
  if (c == 0x3CC) return u'\u038C';
  if (c == 0x3CD || c == 0x3CE) return shift(0x3F);
  if (c >= 0x430 && c <= 0x44F) return shift(0x20);
  if (c >= 0x450 && c <= 0x45F) return shift(0x50);
  return c;
}

}  // namespace

bool SameFileName(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

bool AddRecentFile(std::vector<std::u16string>& recentFiles, std::u16string_view path) {
  if (std::ranges::any_of(recentFiles, [path](const auto& entry) { return SameFileName(entry, path); })) {
    return false;
  }
  recentFiles.insert(recentFiles.begin(), std::u16string(path));
  if (recentFiles.size() > kMaxRecentFiles) recentFiles.resize(kMaxRecentFiles);
  return true;
}

std::u16string RecentFileCaption(std::u16string_view path) {
  if (path.size() <= kCaptionLength) return std::u16string(path);
  std::u16string caption(path.substr(0, kCaptionHead));
  caption += u"...";
  caption += path.substr(path.size() - kCaptionTail);
  return caption;
}

std::vector<RecentFilesMenuItem> BuildRecentFilesMenu(std::span<const std::u16string> recentFiles) {
  if (recentFiles.empty()) return {{.caption = u"No files", .tag = -1, .enabled = false, .opens = false}};
  std::vector<RecentFilesMenuItem> items;
  items.reserve(recentFiles.size());
  for (std::size_t i = 0; i < recentFiles.size(); ++i) {
    items.push_back({.caption = RecentFileCaption(recentFiles[i]),
                     .tag = static_cast<int>(i),
                     .enabled = true,
                     .opens = true});
  }
  return items;
}

}  // namespace kelp
