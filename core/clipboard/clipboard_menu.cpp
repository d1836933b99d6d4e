/*
 * Builds the clipboard menu's title and items from a snapshot of the clipboard and its history.
 * The clipboard's own text comes first, followed by a separator, then the numbered history
 * entries. Captions are cut to a fixed length, and private clipboard text is reduced to dots.
 * Nothing is kept between calls.
 */
#include "core/clipboard/clipboard_menu.h"

#include <algorithm>
#include <cstddef>

namespace kelp {
namespace {

constexpr std::size_t kCaptionLength = 30;
constexpr char16_t kMaskDot = u'\u2022';

// Entries may be megabytes long: only the head that can show is ever copied.
std::u16string Caption(std::u16string_view prefix, std::u16string_view text) {
  std::u16string caption(prefix);
  // One character beyond the limit is taken so that the size test can tell an exact fit from a
  // longer text: 30 characters show whole, 31 become 30 and "...". The prefix counts too, so "1> "
  // leaves 27 for the text.
  caption.append(text.substr(0, kCaptionLength + 1));
  if (caption.size() > kCaptionLength) {
    caption.resize(kCaptionLength);
    caption += u"...";
  }
  return caption;
}

std::u16string MaskedCaption(std::size_t length) {
  std::u16string caption(std::min(length, kCaptionLength), kMaskDot);
  if (length > kCaptionLength) caption += u"...";
  return caption;
}

std::u16string EntryPrefix(std::size_t index) {
  const auto number = std::to_string(index + 1);
  std::u16string prefix(number.begin(), number.end());
  prefix += u"> ";
  return prefix;
}

}  // namespace

ClipboardMenu BuildClipboardMenu(const ClipboardMenuSource& source) {
  ClipboardMenu menu;
  menu.title = source.historyOn ? kMultiClipboardMenuTitle : kClipboardMenuTitle;
  if (source.clipboardText) {
    const auto text = *source.clipboardText;
    menu.items.push_back({.caption = source.clipboardPrivate ? MaskedCaption(text.size()) : Caption({}, text),
                          .tag = -1,
                          .enabled = true,
                          .pastes = true});
    menu.items.push_back({.caption = u"-", .tag = -1, .enabled = false, .pastes = false});
  }
  // The flag decides, not the span: with it false, entries in history are not listed.
  if (source.hasMultiItems) {
    for (std::size_t i = 0; i < source.history.size(); ++i) {
      menu.items.push_back({.caption = Caption(EntryPrefix(i), source.history[i]),
                            .tag = static_cast<int>(i),
                            .enabled = true,
                            .pastes = true});
    }
  } else if (!source.clipboardText) {
    menu.items.push_back({.caption = u"Empty", .tag = -1, .enabled = false, .pastes = false});
  }
  return menu;
}

}  // namespace kelp
