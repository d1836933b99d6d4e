#include "core/encoding/line_breaks.h"

#include <algorithm>
#include <utility>

namespace kelp {

namespace {

// Pieces are mended this many units at a time, so room for their worst case
// (every unit a lone break growing into CR LF) stays small.
constexpr std::size_t kPieceUnits = 4096;

bool IsSpecial(char16_t unit) { return unit <= u'\r' && (unit == u'\0' || unit == u'\n' || unit == u'\r'); }

}  // namespace

EditorTextBuilder::EditorTextBuilder(std::size_t expectedUnits, Nul nul) : nul_(nul) {
  // A modest share of lone breaks fits without growing; a short text asks for
  // no more room than its pieces can take, as the fill costs per unit.
  text_.resize(expectedUnits + expectedUnits / 16 + 2 * std::min(expectedUnits, kPieceUnits));
}

void EditorTextBuilder::Append(std::u16string_view units) {
  for (std::size_t start = 0; start < units.size() && !ended_; start += kPieceUnits) {
    AppendPiece(units.substr(start, kPieceUnits));
  }
}

void EditorTextBuilder::AppendPiece(std::u16string_view units) {
  if (text_.size() - length_ < 2 * units.size()) {
    text_.resize(std::max(length_ + 2 * units.size(), text_.size() + text_.size() / 2));
  }
  char16_t* const begin = text_.data();
  char16_t* out = begin + length_;
  bool lastWasCr = lastWasCr_;
  for (const char16_t unit : units) {
    if (!IsSpecial(unit)) {
      *out++ = unit;
      lastWasCr = false;
    } else if (unit == u'\0') {
      if (nul_ == Nul::EndsText) {
        ended_ = true;
        break;
      }
      *out++ = unit;
      lastWasCr = false;
    } else if (unit == u'\n' && lastWasCr) {
      lastWasCr = false;  // the LF of a CR LF already written
    } else {
      *out++ = u'\r';
      *out++ = u'\n';
      lastWasCr = unit == u'\r';
    }
  }
  length_ = static_cast<std::size_t>(out - begin);
  lastWasCr_ = lastWasCr;
}

std::u16string EditorTextBuilder::Take() && {
  text_.resize(length_);
  // A text cut short by a NUL should not hold on to the room meant for the whole file.
  if (text_.capacity() / 2 > length_) text_.shrink_to_fit();
  return std::move(text_);
}

namespace {

std::u16string WithCrLfBreaks(std::u16string_view text, EditorTextBuilder::Nul nul) {
  EditorTextBuilder builder(text.size(), nul);
  builder.Append(text);
  return std::move(builder).Take();
}

}  // namespace

std::u16string ToEditorLineBreaks(std::u16string_view text) {
  return WithCrLfBreaks(text, EditorTextBuilder::Nul::EndsText);
}

std::u16string NormalizeLineBreaks(std::u16string_view text) {
  return WithCrLfBreaks(text, EditorTextBuilder::Nul::Kept);
}

bool HasOnlyCrLfBreaks(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') return false;
    if (text[i] != u'\r') continue;
    if (i + 1 == text.size() || text[i + 1] != u'\n') return false;
    ++i;
  }
  return true;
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
