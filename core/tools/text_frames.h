// The two frames through which a text tool reaches the editor: the line frame
// (one line in, one line out) and the text frame (the whole selection or text
// in, its replacement out). Each returns one edit, so the program applies a
// tool with a single replacement of the editor's text.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/encoding/line_breaks.h"
#include "core/text/text_engine.h"

namespace kelp {

// Room a tool leaves behind a whole new text it makes: the editor keeps its
// gap there, so it takes the text in where it stands instead of moving it.
inline constexpr std::size_t kRoomForEditing = TextEngine::kMinimumGap;

struct Selection {
  std::size_t start = 0;
  std::size_t length = 0;
};

// Replace [start, start + length) of the old text by `replacement`, then put
// the caret (an empty selection) at `caret`, a position in the new text.
// `changed` false: leave the editor alone. true: the document counts as
// modified, even where the replacement equals what it replaces.
struct TextEdit {
  std::size_t start = 0;
  std::size_t length = 0;
  std::u16string replacement;
  std::size_t caret = 0;
  bool changed = false;

  friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

// The lines of a selection: split at CR LF, lone CR and lone LF; a break at
// the very end closes the last line and opens no empty one.
std::vector<std::u16string_view> SelectionLines(std::u16string_view selected);

// The editor's lines of the whole text: split at CR LF only (a lone CR or LF
// is a character of its line, as the editor shows it); an empty remainder
// after a final break is no line.
std::vector<std::u16string_view> TextLines(std::u16string_view text);

// Where the first CR LF at or after `from` starts, or npos.
std::size_t FindCrLf(std::u16string_view text, std::size_t from);

// The selection's lines, each followed by CR LF, the last one included.
std::u16string CloseSelectionLines(std::u16string_view selected);

// Lines joined with CR LF between them; `breakAfterLast` adds one after the last.
std::u16string JoinLines(const std::vector<std::u16string_view>& lines, bool breakAfterLast);

// Appends the rewritten line to `out`: the frame builds its result in place,
// with no string of its own per line.
using LineFunction = std::function<void(std::u16string_view line, std::u16string& out)>;
using TextFunction = std::function<std::u16string(std::u16string_view text)>;

// With a selection its lines are rewritten and joined by CR LF (a final break
// of the selection is lost); otherwise every line of the text is rewritten in
// place and the caret ends at the end of the last line. Always `changed`,
// except on an empty text.
TextEdit ApplyLineFrame(std::u16string_view text, Selection selection, const LineFunction& f);

enum class BreakNormalization { Keep, CrLf };

// With a selection, it is replaced by g(selected). Otherwise the whole text is
// replaced by g(text), its breaks normalised when asked, and the caret goes
// to the start; only a result that differs counts as a change.
TextEdit ApplyTextFrame(std::u16string_view text, Selection selection, const TextFunction& g,
                        BreakNormalization normalization = BreakNormalization::Keep);

// The edit as an editor that takes every break in as CR LF carries it out: its
// replacement's breaks made CR LF and its caret moved on by the units that adds
// before it. Nothing when the replacement has only CR LF breaks already.
std::optional<TextEdit> WithCrLfBreaks(const TextEdit& edit);

}  // namespace kelp
