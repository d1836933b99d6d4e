#include "core/tools/text_frames.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/encoding/text_vectors.h"

namespace kelp {
namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

// A selection the editor reports past the text's end is cut to the text.
Selection ClampToText(std::u16string_view text, Selection selection) {
  selection.start = std::min(selection.start, text.size());
  selection.length = std::min(selection.length, text.size() - selection.start);
  return selection;
}

// Calls visit(line) for each line of the whole text, in order.
template <typename Visit>
void ForEachTextLine(std::u16string_view text, Visit visit) {
  std::size_t lineStart = 0;
  for (std::size_t br = FindCrLf(text, 0); br != std::u16string_view::npos; br = FindCrLf(text, lineStart)) {
    visit(text.substr(lineStart, br - lineStart));
    lineStart = br + kCrLf.size();
  }
  if (lineStart < text.size()) visit(text.substr(lineStart));
}

}  // namespace

std::size_t FindCrLf(std::u16string_view text, std::size_t from) {
  // Every line tool splits the whole text: the loader's vector scan finds
  // each CR (or lone LF or NUL) a block at a time.
  for (std::size_t i = from; i < text.size(); ++i) {
    i += FindBreakOrNul(text.data() + i, text.size() - i);
    if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') return i;
  }
  return std::u16string_view::npos;
}

std::vector<std::u16string_view> SelectionLines(std::u16string_view selected) {
  std::vector<std::u16string_view> lines;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < selected.size(); ++i) {
    const char16_t c = selected[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.push_back(selected.substr(lineStart, i - lineStart));
    if (c == u'\r' && i + 1 < selected.size() && selected[i + 1] == u'\n') ++i;
    lineStart = i + 1;
  }
  if (lineStart < selected.size()) lines.push_back(selected.substr(lineStart));
  return lines;
}

std::vector<std::u16string_view> TextLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  ForEachTextLine(text, [&lines](std::u16string_view line) { lines.push_back(line); });
  return lines;
}

std::u16string JoinLines(const std::vector<std::u16string_view>& lines, bool breakAfterLast) {
  std::size_t size = 0;
  for (auto line : lines) size += line.size() + kCrLf.size();
  std::u16string joined;
  joined.reserve(size + kRoomForEditing);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += kCrLf;
    joined += lines[i];
  }
  if (breakAfterLast && !lines.empty()) joined += kCrLf;
  return joined;
}

std::u16string CloseSelectionLines(std::u16string_view selected) {
  return JoinLines(SelectionLines(selected), true);
}

TextEdit ApplyLineFrame(std::u16string_view text, Selection selection, const LineFunction& f) {
  if (text.empty()) return {};
  selection = ClampToText(text, selection);
  TextEdit edit;
  edit.changed = true;
  if (selection.length > 0) {
    edit.start = selection.start;
    edit.length = selection.length;
    const auto lines = SelectionLines(text.substr(selection.start, selection.length));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) edit.replacement += kCrLf;
      f(lines[i], edit.replacement);
    }
    edit.caret = edit.start + edit.replacement.size();
    return edit;
  }
  // Line by line, each keeping its own break: the text after the last line
  // (its final CR LF, if any) stays as it was.
  edit.length = text.size();
  edit.replacement.reserve(text.size() + kRoomForEditing);
  std::size_t copied = 0;
  ForEachTextLine(text, [&](std::u16string_view line) {
    const auto lineStart = static_cast<std::size_t>(line.data() - text.data());
    edit.replacement += text.substr(copied, lineStart - copied);
    f(line, edit.replacement);
    copied = lineStart + line.size();
  });
  edit.caret = edit.replacement.size();
  edit.replacement += text.substr(copied);
  return edit;
}

TextEdit ApplyTextFrame(std::u16string_view text, Selection selection, const TextFunction& g,
                        BreakNormalization normalization) {
  if (text.empty()) return {};
  selection = ClampToText(text, selection);
  TextEdit edit;
  if (selection.length > 0) {
    edit.start = selection.start;
    edit.length = selection.length;
    edit.replacement = g(text.substr(selection.start, selection.length));
    edit.caret = edit.start + edit.replacement.size();
    edit.changed = true;
    return edit;
  }
  edit.replacement = g(text);
  // Asked first: most coders' texts have only CR LF breaks or none, and a copy of hundreds of megabytes is dear.
  if (normalization == BreakNormalization::CrLf && !HasOnlyCrLfBreaks(edit.replacement))
    edit.replacement = NormalizeLineBreaks(edit.replacement);
  if (edit.replacement == text) return {};
  edit.length = text.size();
  edit.changed = true;
  return edit;
}

std::optional<TextEdit> WithCrLfBreaks(const TextEdit& edit) {
  if (HasOnlyCrLfBreaks(edit.replacement)) return std::nullopt;
  TextEdit mended = edit;
  mended.replacement = NormalizeLineBreaks(edit.replacement);
  if (edit.caret >= edit.start) {
    const std::size_t inside = std::min(edit.caret - edit.start, edit.replacement.size());
    const std::u16string_view before = std::u16string_view(edit.replacement).substr(0, inside);
    mended.caret += NormalizeLineBreaks(before).size() - inside;
  }
  return mended;
}

}  // namespace kelp
