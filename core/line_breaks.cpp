/*
 * Converts line breaks to the editor's CR LF and back to a file's style. The builder takes text in
 * pieces and remembers in lastWasCr_ whether a CR came last, so a CR LF split between two pieces
 * still gives one break. A NUL ends the text for good, later pieces included.
 */
#include "core/line_breaks.h"

namespace kelp {

EditorTextBuilder::EditorTextBuilder(std::size_t expectedUnits) {
  // Room for a modest share of lone breaks growing into CR LF.
  text_.reserve(expectedUnits + expectedUnits / 16);
}

void EditorTextBuilder::Append(std::u16string_view units) {
  if (ended_) return;
  std::size_t runStart = 0;
  const auto flushRun = [&](std::size_t end) {
    // An empty run must leave lastWasCr_ alone, or the LF right after a CR would count as a second
    // break.
    if (end == runStart) return;
    text_.append(units.substr(runStart, end - runStart));
    lastWasCr_ = false;
  };
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (unit > u'\r' || (unit != u'\0' && unit != u'\n' && unit != u'\r')) continue;
    flushRun(i);
    runStart = i + 1;
    if (unit == u'\0') {
      ended_ = true;
      return;
    }
    // "\r\n\n" gives two breaks: the first LF is skipped, the second written.
    if (unit == u'\n' && lastWasCr_) {
      lastWasCr_ = false;  // the LF of a CR LF already written
      continue;
    }
    text_.append(u"\r\n");
    lastWasCr_ = unit == u'\r';
  }
  flushRun(units.size());
}

std::u16string ToEditorLineBreaks(std::u16string_view text) {
  EditorTextBuilder builder(text.size());
  builder.Append(text);
  return std::move(builder).Take();
}

std::u16string_view LineBreakUnits(LineBreakStyle style) {
  switch (style) {
    case LineBreakStyle::Unix:
      return u"\n";
    case LineBreakStyle::Macintosh:
      return u"\r";
    case LineBreakStyle::Windows:
      break;
  }
  return u"\r\n";
}

std::u16string ToFileLineBreaks(std::u16string_view text, LineBreakStyle style) {
  std::u16string written;
  written.reserve(text.size() + text.size() / 16 + 2);
  ForEachUnitWithLineBreaks(text, LineBreakUnits(style), [&](char16_t unit) { written.push_back(unit); });
  return written;
}

}  // namespace kelp
