// The clipboard menu: the clipboard's text and the history entries, rebuilt
// each time the menu opens below its fixed title item and separator.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

struct ClipboardMenuItem {
  std::u16string caption;  // "-" is a separator
  int tag = -1;            // the history entry's index; -1 for everything else
  bool enabled = true;
  bool pastes = false;     // chosen, it pastes its entry (multiPasteItemClick)

  friend bool operator==(const ClipboardMenuItem&, const ClipboardMenuItem&) = default;
};

struct ClipboardMenu {
  std::u16string title;
  std::vector<ClipboardMenuItem> items;  // the items after the title's separator
};

struct ClipboardMenuSource {
  bool historyOn = false;  // ActiveMultiClp
  bool hasMultiItems = false;
  std::span<const std::u16string> history = {};  // MultiClipBrd, newest first
  std::optional<std::u16string_view> clipboardText = {};
  bool clipboardPrivate = false;  // shown masked, never in the clear
};

inline constexpr std::u16string_view kMultiClipboardMenuTitle =
    u"       Multiclipboard content                 ";
inline constexpr std::u16string_view kClipboardMenuTitle =
    u"       Clipboard content                      ";

ClipboardMenu BuildClipboardMenu(const ClipboardMenuSource& source);

}  // namespace kelp
