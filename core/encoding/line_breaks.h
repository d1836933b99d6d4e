// Line breaks between the editor, which holds CR LF only and no NUL, and the
// file, which holds one chosen style.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/encoding/text_types.h"

namespace kelp {

// Every CR LF, lone CR and lone LF becomes CR LF (LF CR counts as two breaks);
// the text ends before its first NUL.
std::u16string ToEditorLineBreaks(std::u16string_view text);

// The same breaks as ToEditorLineBreaks, with every NUL kept as a character.
std::u16string NormalizeLineBreaks(std::u16string_view text);

// True when NormalizeLineBreaks would leave the text as it is: every CR is
// followed by an LF and every LF follows a CR. Asked first, it spares a copy.
bool HasOnlyCrLfBreaks(std::u16string_view text);

// Builds the editor's text from pieces as a decoder produces them, so that a
// file is decoded, its line breaks mended and its lines found in one walk. A
// CR at the end of one piece and an LF at the start of the next are one break.
// The room asked for is reserved, not written, so what the text does not
// fill costs address space only.
class EditorTextBuilder {
 public:
  // The editor's text ends at a NUL; a text that is not yet the editor's may keep them.
  enum class Nul { EndsText, Kept };

  explicit EditorTextBuilder(std::size_t expectedUnits, Nul nul = Nul::EndsText);

  void Append(std::u16string_view units);
  // Bytes taken as the units of the same value: the ASCII runs of a decoder.
  void AppendWidened(std::string_view bytes);
  // True once a NUL has ended the text; later pieces are ignored.
  bool Ended() const { return ended_; }
  std::size_t Length() const { return text_.size(); }
  // Every line start after the first, ascending: the place after each CR LF.
  std::vector<std::size_t> TakeLineStarts() && { return std::move(lineStarts_); }
  std::u16string Take() &&;

 private:
  template <class Unit>
  void AppendPiece(const Unit* units, std::size_t count);

  std::u16string text_;
  std::vector<std::size_t> lineStarts_;
  Nul nul_;
  bool lastWasCr_ = false;
  bool ended_ = false;
};

std::u16string_view LineBreakUnits(LineBreakStyle style);

// Calls emit(unit) for the text as a file holds it: every CR LF, lone CR and
// lone LF replaced by `lineBreak`, and one after the last line when the text
// does not end with a break. An empty text emits nothing. A text that is a
// piece of a longer one (endsText false) gets no break of its own at its end.
template <class Emit>
void ForEachUnitWithLineBreaks(std::u16string_view text, std::u16string_view lineBreak, Emit&& emit,
                               bool endsText = true) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit != u'\r' && unit != u'\n') {
      emit(unit);
      continue;
    }
    for (char16_t breakUnit : lineBreak) emit(breakUnit);
    if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
  }
  if (endsText && !text.empty() && text.back() != u'\r' && text.back() != u'\n') {
    for (char16_t breakUnit : lineBreak) emit(breakUnit);
  }
}

// The text as written to a file, still in UTF-16.
std::u16string ToFileLineBreaks(std::u16string_view text, LineBreakStyle style);

}  // namespace kelp
