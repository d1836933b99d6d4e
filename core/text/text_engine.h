// The editor's document: UTF-16 text with CR LF breaks in a gap buffer, the
// index of its lines, the selection, and undo and redo of whole edits.
//
// A gap buffer, not a piece table: the editor types where it last typed, so
// an edit costs a copy of the units it adds and nothing more, the text lives
// in one block that painting and saving read without walking pieces, and
// the document is held once in UTF-16. The price, one move of the gap when
// the next edit is far from the last, is one memmove (2 to 5 ms across a
// 25 MiB document on this machine), paid once per jump, not per keystroke.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/line_index.h"

namespace kelp {

// Anchor stays where a Shift-selection began; caret moves.
struct TextSelection {
  std::size_t anchor = 0;
  std::size_t caret = 0;
  std::size_t Start() const { return anchor < caret ? anchor : caret; }
  std::size_t End() const { return anchor < caret ? caret : anchor; }
  friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

// Typing joins the typing just before it into one undo step, as an edit control
// does; so does a run of Backspaces, or a run of Deletes. Moving the caret, or
// another kind of edit, ends the run.
enum class EditKind { Typing, Backspace, Delete, Whole };

// The text lines a change touched: lines [first, first + before) of the old
// text are lines [first, first + after) of the new; all lines before and
// after them hold what they held. Both counts are at least one.
struct LineChange {
  std::size_t first = 0;
  std::size_t before = 1;
  std::size_t after = 1;
  friend bool operator==(const LineChange&, const LineChange&) = default;
};

class TextEngine {
 public:
  // Room kept after a load or a growth: typing then runs for a long while
  // before the next copy. A loader that reserves it with the text spares one.
  static constexpr std::size_t kMinimumGap = 64 * 1024;

  TextEngine();

  // Replaces everything, forgets undo and redo, puts the caret at the start.
  void SetText(std::u16string_view text);
  // The same, keeping the string's storage as the document's: a loaded file
  // is not copied once more on its way in.
  void AdoptText(std::u16string&& text);
  // The same for a text whose only breaks are CR LF, with its line starts as
  // EditorTextBuilder found them: the text is not walked once more.
  void AdoptText(std::u16string&& text, std::vector<std::size_t> lineStarts);
  std::u16string Text() const { return Range(0, Length()); }
  // Clamped to the text.
  std::u16string Range(std::size_t start, std::size_t end) const;
  // The whole text in place, for a pass that reads it all: the gap moves
  // behind the text (one memmove, none when it is there already), so a search
  // or a save of a big document makes no copy of it. Valid until the next change.
  std::u16string_view TextInPlace();
  // Copies [start, start + count) into out; the range must lie in the text.
  void CopyRange(std::size_t start, std::size_t count, char16_t* out) const;
  char16_t At(std::size_t position) const {
    return position < gapStart_ ? buffer_[position] : buffer_[position + GapSize()];
  }
  std::size_t Length() const { return buffer_.size() - GapSize(); }

  // Replaces [start, end) (clamped, either order) and leaves the caret after the new text.
  void Replace(std::size_t start, std::size_t end, std::u16string_view text, EditKind kind = EditKind::Whole);
  void ReplaceSelection(std::u16string_view text, EditKind kind = EditKind::Whole) {
    Replace(selection_.Start(), selection_.End(), text, kind);
  }
  // The same as one undo step that keeps `text` itself as what it put in,
  // not a copy, so a new text of hundreds of megabytes is not held twice.
  // Returns that text as the history keeps it, valid until the next change.
  std::u16string_view ReplaceTakingText(std::size_t start, std::size_t end, std::u16string&& text);
  // The same as a step that cannot be undone: the history is emptied, since
  // its steps no longer fit the text, and neither the removed nor the new
  // text is copied for it.
  void ReplaceForgettingHistory(std::size_t start, std::size_t end, std::u16string_view text);

  std::size_t LineCount() const { return lines_.LineCount(); }
  std::size_t LineFromPosition(std::size_t position) const { return lines_.LineOf(position); }
  // A line past the last answers the text's length.
  std::size_t LineStart(std::size_t line) const { return lines_.LineStart(line); }
  // Where the line's text ends, before its CR LF.
  std::size_t LineEnd(std::size_t line) const;
  std::u16string Line(std::size_t line) const { return Range(LineStart(line), LineEnd(line)); }

  const TextSelection& Selection() const { return selection_; }
  // Clamped to the text. A new selection ends the undo step that typing or deleting was adding to.
  void Select(std::size_t anchor, std::size_t caret);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Each undoes or redoes one whole edit, selecting what it puts back; false when there is none.
  bool Undo();
  bool Redo();
  void ClearUndo();

  // Changes with every change of the text, so a view knows when its layout is stale.
  std::size_t Version() const { return version_; }
  // What the last change of the text (an edit, undo, redo or SetText) did to its lines.
  const LineChange& LastLineChange() const { return lastLineChange_; }

 private:
  struct Edit {
    std::size_t start = 0;
    std::u16string removed;
    std::u16string inserted;
    EditKind kind = EditKind::Whole;
    // The new text is not kept: it is the document's own at start whenever the
    // step is undone, as every later step has been undone before it.
    std::size_t insertedInDocument = 0;
    std::size_t InsertedSize() const { return inserted.size() + insertedInDocument; }
  };

  std::size_t GapSize() const { return gapEnd_ - gapStart_; }
  void MoveGap(std::size_t position);
  void MakeRoom(std::size_t units);
  // [start, end) in order and within the text.
  std::pair<std::size_t, std::size_t> ClampedRange(std::size_t start, std::size_t end) const;
  // The text change alone: buffer and line index.
  void Apply(std::size_t start, std::size_t removedCount, std::u16string_view text);
  // The line index after units [start, start + removedCount) became insertedCount units.
  void ReplaceLines(std::size_t start, std::size_t removedCount, std::size_t insertedCount);
  // ReplaceTakingText for a new text with room for the rest of the document and a gap.
  std::u16string_view ReplaceAroundTakenText(std::size_t start, std::size_t end, std::u16string&& text);
  // Puts the caret after the edit's new text and the edit in the history.
  void Record(Edit edit);
  // After buffer_ has become the text followed by the gap.
  void Reset(std::vector<std::size_t> lineStarts, std::size_t length);
  // Adds the edit to the last undo step when it carries on that step's run; false otherwise.
  bool JoinRun(Edit& edit);

  std::u16string buffer_;  // a string, so a loaded text can become it without a copy
  std::size_t gapStart_ = 0;
  std::size_t gapEnd_ = 0;
  LineIndex lines_;
  TextSelection selection_;
  std::vector<Edit> undo_;
  std::vector<Edit> redo_;
  bool runOpen_ = false;  // the last undo step may take the next edit of its kind
  std::size_t version_ = 0;
  LineChange lastLineChange_;
};

}  // namespace kelp
