// The recent-files list (most recently added first) and its menu, rebuilt each
// time the menu opens below its fixed header item and separator.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

inline constexpr std::size_t kMaxRecentFiles = 10;

inline constexpr std::u16string_view kRecentFilesMenuHeader =
    u"       Recent files                           ";

// Equal as Windows compares file names: without regard to letter case, by a
// one-to-one case mapping of each UTF-16 unit (ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic letters).
bool SameFileName(std::u16string_view a, std::u16string_view b);

// Puts path at the front unless an equal path is listed (which then keeps its
// place); the list never grows beyond kMaxRecentFiles. Returns whether it added.
bool AddRecentFile(std::vector<std::u16string>& recentFiles, std::u16string_view path);

struct RecentFilesMenuItem {
  std::u16string caption;
  int tag = -1;  // the entry's index; -1 for "No files"
  bool enabled = true;
  bool opens = false;  // chosen, it opens its entry (RecentFilesItemClick)

  friend bool operator==(const RecentFilesMenuItem&, const RecentFilesMenuItem&) = default;
};

// Whole up to 30 characters; else the first 3, "..." and the last 26.
std::u16string RecentFileCaption(std::u16string_view path);

// The items after the header's separator.
std::vector<RecentFilesMenuItem> BuildRecentFilesMenu(std::span<const std::u16string> recentFiles);

}  // namespace kelp
