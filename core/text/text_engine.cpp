#include "core/text/text_engine.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

namespace kelp {
namespace {

// Starts of lines that follow a CR LF whose CR lies in [from, to), in text.
template <typename At>
void CollectStarts(std::size_t from, std::size_t to, std::size_t length, At at, std::vector<std::size_t>& starts) {
  for (std::size_t p = from; p < to && p + 1 < length; ++p)
    if (at(p) == u'\r' && at(p + 1) == u'\n') starts.push_back(p + 2);
}

std::vector<std::size_t> LineStartsOf(std::u16string_view text) {
  std::vector<std::size_t> starts;
  CollectStarts(0, text.size(), text.size(), [text](std::size_t p) { return text[p]; }, starts);
  return starts;
}

}  // namespace

TextEngine::TextEngine() : buffer_(kMinimumGap, u'\0'), gapStart_(0), gapEnd_(kMinimumGap) {}

void TextEngine::SetText(std::u16string_view text) {
  std::vector<std::size_t> starts = LineStartsOf(text);
  // Released first, so a big document is not held twice while it is replaced.
  buffer_ = {};
  buffer_.reserve(text.size() + kMinimumGap);
  buffer_.assign(text);
  buffer_.resize(text.size() + kMinimumGap);
  Reset(std::move(starts), text.size());
}

void TextEngine::AdoptText(std::u16string&& text) {
  std::vector<std::size_t> starts = LineStartsOf(text);
  AdoptText(std::move(text), std::move(starts));
}

void TextEngine::AdoptText(std::u16string&& text, std::vector<std::size_t> starts) {
  const std::size_t length = text.size();
  buffer_ = {};
  if (text.capacity() >= length + kMinimumGap) {
    // Within the string's spare room, as a decoded file or a tool's new text leaves it.
    buffer_.swap(text);
  } else {
    // A block of just the size: growing the string itself would double it.
    buffer_.reserve(length + kMinimumGap);
    buffer_.assign(text);
    text = {};
  }
  buffer_.resize(length + kMinimumGap);
  Reset(std::move(starts), length);
}

void TextEngine::Reset(std::vector<std::size_t> lineStarts, std::size_t length) {
  gapStart_ = length;
  gapEnd_ = buffer_.size();
  const std::size_t linesBefore = lines_.LineCount();
  lines_.Reset(std::move(lineStarts), length);
  lastLineChange_ = {0, linesBefore, lines_.LineCount()};
  selection_ = {};
  ClearUndo();
  ++version_;
}

std::u16string TextEngine::Range(std::size_t start, std::size_t end) const {
  end = std::min(end, Length());
  start = std::min(start, end);
  std::u16string out(end - start, u'\0');
  CopyRange(start, end - start, out.data());
  return out;
}

void TextEngine::CopyRange(std::size_t start, std::size_t count, char16_t* out) const {
  const std::size_t end = start + count;
  if (start < gapStart_) {
    const std::size_t before = std::min(end, gapStart_) - start;
    std::memcpy(out, buffer_.data() + start, before * sizeof(char16_t));
    out += before;
    start += before;
  }
  if (start < end) std::memcpy(out, buffer_.data() + start + GapSize(), (end - start) * sizeof(char16_t));
}

std::size_t TextEngine::LineEnd(std::size_t line) const {
  if (line + 1 >= LineCount()) return Length();
  return LineStart(line + 1) - 2;
}

void TextEngine::Select(std::size_t anchor, std::size_t caret) {
  const TextSelection chosen{std::min(anchor, Length()), std::min(caret, Length())};
  if (chosen != selection_) runOpen_ = false;
  selection_ = chosen;
}

std::u16string_view TextEngine::TextInPlace() {
  MoveGap(Length());
  return std::u16string_view(buffer_).substr(0, Length());
}

void TextEngine::MoveGap(std::size_t position) {
  if (position < gapStart_) {
    const std::size_t count = gapStart_ - position;
    std::memmove(buffer_.data() + gapEnd_ - count, buffer_.data() + position, count * sizeof(char16_t));
    gapStart_ -= count;
    gapEnd_ -= count;
  } else if (position > gapStart_) {
    const std::size_t count = position - gapStart_;
    std::memmove(buffer_.data() + gapStart_, buffer_.data() + gapEnd_, count * sizeof(char16_t));
    gapStart_ += count;
    gapEnd_ += count;
  }
}

void TextEngine::MakeRoom(std::size_t units) {
  if (GapSize() >= units) return;
  const std::size_t length = Length();
  const std::size_t gap = units + std::max(kMinimumGap, length / 8);
  std::u16string grown(length + gap, u'\0');
  std::memcpy(grown.data(), buffer_.data(), gapStart_ * sizeof(char16_t));
  const std::size_t after = buffer_.size() - gapEnd_;
  std::memcpy(grown.data() + gapStart_ + gap, buffer_.data() + gapEnd_, after * sizeof(char16_t));
  buffer_ = std::move(grown);
  gapEnd_ = gapStart_ + gap;
}

void TextEngine::Apply(std::size_t start, std::size_t removedCount, std::u16string_view text) {
  MoveGap(start);
  gapEnd_ += removedCount;
  MakeRoom(text.size());
  std::copy(text.begin(), text.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(gapStart_));
  gapStart_ += text.size();
  ReplaceLines(start, removedCount, text.size());
}

void TextEngine::ReplaceLines(std::size_t start, std::size_t removedCount, std::size_t insertedCount) {
  // One unit past the edit: an LF there may have gained or lost its CR, and so the line after it.
  // The line index still holds the old text's lines: asked before it changes.
  const std::size_t first = lines_.LineOf(start), lastBefore = lines_.LineOf(start + removedCount + 1);
  // A CR just before the edit may now pair with a new LF, and the last new CR with the LF after it.
  std::vector<std::size_t> starts;
  CollectStarts(start == 0 ? 0 : start - 1, start + insertedCount, Length(), [this](std::size_t p) { return At(p); },
                starts);
  lines_.Replace(start, removedCount, insertedCount, starts);
  lastLineChange_ = {first, lastBefore - first + 1, lines_.LineOf(start + insertedCount + 1) - first + 1};
  ++version_;
}

std::pair<std::size_t, std::size_t> TextEngine::ClampedRange(std::size_t start, std::size_t end) const {
  if (start > end) std::swap(start, end);
  end = std::min(end, Length());
  return {std::min(start, end), end};
}

void TextEngine::Replace(std::size_t start, std::size_t end, std::u16string_view text, EditKind kind) {
  std::tie(start, end) = ClampedRange(start, end);
  if (start == end && text.empty()) return;
  Edit edit{start, Range(start, end), std::u16string(text), kind};
  Apply(start, end - start, text);
  Record(std::move(edit));
}

std::u16string_view TextEngine::ReplaceTakingText(std::size_t start, std::size_t end, std::u16string&& text) {
  std::tie(start, end) = ClampedRange(start, end);
  if (start == end && text.empty()) return {};
  if (text.capacity() >= Length() - (end - start) + text.size() + kMinimumGap)
    return ReplaceAroundTakenText(start, end, std::move(text));
  Edit edit{start, Range(start, end), {}, EditKind::Whole};
  Apply(start, end - start, text);
  edit.inserted = std::move(text);
  Record(std::move(edit));
  // A whole edit is never joined to the one before: it is the last step.
  return undo_.back().inserted;
}

std::u16string_view TextEngine::ReplaceAroundTakenText(std::size_t start, std::size_t end, std::u16string&& text) {
  // The new text becomes the document's block with the units before and after
  // it copied in around it, and the old block keeps the removed units for the
  // step: a replacement of most of a big document holds it twice, not four times.
  MoveGap(Length());
  const std::size_t inserted = text.size(), removed = end - start, after = Length() - end;
  text.resize(start + inserted + after + kMinimumGap);
  char16_t* const units = text.data();
  std::memmove(units + start, units, inserted * sizeof(char16_t));
  std::memcpy(units, buffer_.data(), start * sizeof(char16_t));
  std::memcpy(units + start + inserted, buffer_.data() + end, after * sizeof(char16_t));
  Edit edit{start, {}, {}, EditKind::Whole, inserted};
  std::memmove(buffer_.data(), buffer_.data() + start, removed * sizeof(char16_t));
  buffer_.resize(removed);
  edit.removed.swap(buffer_);
  buffer_.swap(text);
  gapStart_ = start + inserted + after;
  gapEnd_ = buffer_.size();
  ReplaceLines(start, removed, inserted);
  Record(std::move(edit));
  return std::u16string_view(buffer_).substr(start, inserted);
}

void TextEngine::Record(Edit edit) {
  const std::size_t caret = edit.start + edit.InsertedSize();
  selection_ = {caret, caret};
  redo_.clear();
  const bool joined = JoinRun(edit);
  runOpen_ = edit.kind != EditKind::Whole;
  if (!joined) undo_.push_back(std::move(edit));
}

void TextEngine::ReplaceForgettingHistory(std::size_t start, std::size_t end, std::u16string_view text) {
  std::tie(start, end) = ClampedRange(start, end);
  if (start == end && text.empty()) return;
  ClearUndo();  // first, so the history's texts are not held while this one changes
  Apply(start, end - start, text);
  const std::size_t caret = start + text.size();
  selection_ = {caret, caret};
}

bool TextEngine::JoinRun(Edit& edit) {
  if (!runOpen_ || undo_.empty() || undo_.back().kind != edit.kind) return false;
  Edit& last = undo_.back();
  const bool deletes = edit.inserted.empty() && last.inserted.empty();
  switch (edit.kind) {
    case EditKind::Typing:
      if (!edit.removed.empty() || last.start + last.inserted.size() != edit.start) return false;
      last.inserted += edit.inserted;
      return true;
    case EditKind::Backspace:
      // Each Backspace takes the units just before those the run took already.
      if (!deletes || edit.start + edit.removed.size() != last.start) return false;
      last.start = edit.start;
      last.removed.insert(0, edit.removed);
      return true;
    case EditKind::Delete:
      if (!deletes || edit.start != last.start) return false;
      last.removed += edit.removed;
      return true;
    case EditKind::Whole:
      break;
  }
  return false;
}

bool TextEngine::Undo() {
  if (undo_.empty()) return false;
  Edit edit = std::move(undo_.back());
  undo_.pop_back();
  if (edit.insertedInDocument > 0) {
    // Read back before it goes, for Redo.
    edit.inserted = Range(edit.start, edit.start + edit.insertedInDocument);
    edit.insertedInDocument = 0;
  }
  Apply(edit.start, edit.inserted.size(), edit.removed);
  selection_ = {edit.start, edit.start + edit.removed.size()};
  runOpen_ = false;
  edit.kind = EditKind::Whole;
  redo_.push_back(std::move(edit));
  return true;
}

bool TextEngine::Redo() {
  if (redo_.empty()) return false;
  Edit edit = std::move(redo_.back());
  redo_.pop_back();
  Apply(edit.start, edit.removed.size(), edit.inserted);
  const std::size_t caret = edit.start + edit.inserted.size();
  selection_ = {caret, caret};
  runOpen_ = false;
  undo_.push_back(std::move(edit));
  return true;
}

void TextEngine::ClearUndo() {
  undo_.clear();
  redo_.clear();
  runOpen_ = false;
}

}  // namespace kelp
