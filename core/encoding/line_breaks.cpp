#include "core/encoding/line_breaks.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/encoding/text_vectors.h"

namespace kelp {

namespace {

// Pieces are mended this many units at a time into a buffer on the stack,
// which holds their worst case: every unit a lone break growing into CR LF.
constexpr std::size_t kPieceUnits = 4096;

CrLfRun WithCrLfBreaks(const char16_t* units, std::size_t count, char16_t* out, std::size_t* lineStarts) noexcept {
  return CopyWithCrLfBreaks(units, count, out, lineStarts);
}

CrLfRun WithCrLfBreaks(const unsigned char* bytes, std::size_t count, char16_t* out,
                       std::size_t* lineStarts) noexcept {
  return WidenWithCrLfBreaks(bytes, count, out, lineStarts);
}

}  // namespace

EditorTextBuilder::EditorTextBuilder(std::size_t expectedUnits, Nul nul) : nul_(nul) {
  // A modest share of lone breaks fits without growing.
  text_.reserve(expectedUnits + expectedUnits / 16);
}

void EditorTextBuilder::Append(std::u16string_view units) {
  for (std::size_t start = 0; start < units.size() && !ended_; start += kPieceUnits) {
    AppendPiece(units.data() + start, std::min(kPieceUnits, units.size() - start));
  }
}

void EditorTextBuilder::AppendWidened(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t start = 0; start < bytes.size() && !ended_; start += kPieceUnits) {
    AppendPiece(data + start, std::min(kPieceUnits, bytes.size() - start));
  }
}

template <class Unit>
void EditorTextBuilder::AppendPiece(const Unit* units, std::size_t count) {
  std::array<char16_t, 2 * kPieceUnits> piece;
  std::array<std::size_t, kPieceUnits> starts;
  std::size_t read = 0;
  std::size_t written = 0;
  // The CR that ended the last piece was written as CR LF already.
  if (lastWasCr_ && count > 0 && units[0] == u'\n') read = 1;
  while (read < count) {
    // Each unit read so far wrote at most two, so the rest of the piece fits behind them.
    const CrLfRun run = WithCrLfBreaks(units + read, count - read, piece.data() + written, starts.data());
    const std::size_t before = text_.size() + written;
    for (std::size_t line = 0; line < run.lines; ++line) lineStarts_.push_back(before + starts[line]);
    read += run.read;
    written += run.written;
    if (read == count) break;
    // A NUL stopped the run.
    if (nul_ == Nul::EndsText) {
      ended_ = true;
      break;
    }
    piece[written++] = u'\0';
    ++read;
  }
  text_.append(piece.data(), written);
  if (read > 0) lastWasCr_ = units[read - 1] == u'\r';
}

std::u16string EditorTextBuilder::Take() && {
  // A text cut short by a NUL should not hold on to the room meant for the
  // whole file. Room merely reserved is never written, and costs no memory.
  if (ended_ && text_.capacity() / 2 > text_.size()) text_.shrink_to_fit();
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
    i += FindBreakOrNul(text.data() + i, text.size() - i);
    if (i == text.size()) break;
    if (text[i] == u'\n') return false;
    if (text[i] != u'\r') continue;  // a NUL, which stays as it is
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
