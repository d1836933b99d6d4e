#include "core/encoding/document_encoding.h"

#include <algorithm>
#include <cstddef>

#include "core/encoding/line_breaks.h"
#include "core/encoding/text_vectors.h"
#include "core/encoding/unicode.h"

namespace kelp {
namespace {

using namespace std::string_view_literals;

void AppendByte(ByteString& bytes, char32_t value) { bytes.push_back(static_cast<char>(value & 0xFF)); }

void AppendUtf32Le(ByteString& bytes, char32_t codePoint) {
  for (int shift = 0; shift < 32; shift += 8) AppendByte(bytes, codePoint >> shift);
}

std::string_view BomOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "\xEF\xBB\xBF"sv;
    case TextEncoding::Utf16Le:
      return "\xFF\xFE"sv;
    case TextEncoding::Utf16Be:
      return "\xFE\xFF"sv;
    case TextEncoding::Utf32Le:
      return "\xFF\xFE\0\0"sv;
    case TextEncoding::Ascii:
      break;
  }
  return {};
}

std::size_t BytesPerUnit(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
      return 2;
    case TextEncoding::Utf32Le:
      return 4;
    case TextEncoding::Ascii:
    case TextEncoding::Utf8:
      break;
  }
  return 1;
}

// Bytes that begin with the BOM, then what encode(bytes) appends.
template <class Encode>
ByteString EncodeUnits(std::size_t units, TextEncoding encoding, bool withBom, Encode&& encode) {
  ByteString bytes;
  // Room for the BOM and a modest share of lone breaks growing into CR LF.
  bytes.reserve(4 + (units + units / 16 + 2) * BytesPerUnit(encoding));
  if (withBom) bytes.append(BomOf(encoding));
  encode(bytes);
  return bytes;
}

// emitUnits(put) hands every UTF-16 unit to put; pairs reach `append` as one code point.
template <class AppendCodePoint, class EmitUnits>
void EncodeCodePoints(ByteString& bytes, AppendCodePoint append, EmitUnits&& emitUnits) {
  CodePointJoiner joiner([&bytes, append](char32_t codePoint) { append(bytes, codePoint); });
  emitUnits([&joiner](char16_t unit) { joiner.Put(unit); });
  joiner.Finish();
}

// Where the next CR or LF is; a NUL is a character like any other here.
std::size_t FindBreak(std::u16string_view text, std::size_t from) {
  while (from < text.size()) {
    from += FindBreakOrNul(text.data() + from, text.size() - from);
    if (from == text.size() || text[from] != u'\0') break;
    ++from;
  }
  return from;
}

// Calls run(units) for each stretch between breaks and lineBreak() for each
// break, as ForEachUnitWithLineBreaks walks them.
template <class Run, class Break>
void ForEachRunWithLineBreaks(std::u16string_view text, bool endsText, Run&& run, Break&& lineBreak) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t next = FindBreak(text, i);
    if (next > i) run(text.substr(i, next - i));
    if (next == text.size()) break;
    lineBreak();
    i = next + (text[next] == u'\r' && next + 1 < text.size() && text[next + 1] == u'\n' ? 2 : 1);
  }
  if (endsText && !text.empty() && text.back() != u'\r' && text.back() != u'\n') lineBreak();
}

void AppendUtf16Run(ByteString& bytes, std::u16string_view run, bool bigEndian) {
  const std::size_t at = bytes.size();
  bytes.resize(at + 2 * run.size());
  PairsFromUnits(run.data(), run.size(), bigEndian, reinterpret_cast<unsigned char*>(bytes.data() + at));
}

// ASCII a block at a time; the rest through the code point joiner, a stretch
// of non-ASCII units at a time (a surrogate pair is never parted by it).
void AppendUtf8Run(ByteString& bytes, std::u16string_view run) {
  std::size_t i = 0;
  while (i < run.size()) {
    const std::size_t at = bytes.size();
    bytes.resize(at + run.size() - i);
    const std::size_t ascii =
        NarrowAsciiRun(run.data() + i, run.size() - i, reinterpret_cast<unsigned char*>(bytes.data() + at));
    bytes.resize(at + ascii);
    i += ascii;
    std::size_t end = i;
    while (end < run.size() && run[end] >= 0x80) ++end;
    EncodeCodePoints(bytes, AppendUtf8, [&](auto&& put) {
      for (std::size_t k = i; k < end; ++k) put(run[k]);
    });
    i = end;
  }
}

// Appends the ASCII of the text with its breaks in the style, a block at a
// time, up to the first unit of another kind; returns where that is.
std::size_t AppendNarrowedAscii(ByteString& bytes, std::u16string_view text, LineBreakStyle style) {
  const std::u16string_view lineBreak = LineBreakUnits(style);
  const std::size_t at = bytes.size();
  // The narrowing never writes more bytes than it reads units; a lone break
  // in CR LF style writes two for one, and makes room for it.
  std::size_t room = text.size();
  bytes.resize(at + room);
  std::size_t read = 0;
  std::size_t written = 0;
  while (read < text.size()) {
    auto* out = reinterpret_cast<unsigned char*>(bytes.data() + at);
    const NarrowedRun run =
        NarrowWithBreaks(text.data() + read, text.size() - read, NarrowedUnits::Ascii, style, out + written);
    read += run.read;
    written += run.written;
    if (read == text.size() || (text[read] != u'\r' && text[read] != u'\n')) break;
    room += lineBreak.size() - 1;
    bytes.resize(at + room);
    for (const char16_t unit : lineBreak) bytes[at + written++] = static_cast<char>(unit);
    ++read;
  }
  bytes.resize(at + written);
  return read;
}

// Appends the piece as the file holds it, without the BOM. A piece that is
// not the text's last gets no closing break and must not end inside a CR LF
// or a surrogate pair.
void AppendEncoded(ByteString& bytes, std::u16string_view piece, bool endsText, TextEncoding encoding,
                   LineBreakStyle lineBreakStyle, const AnsiCodePage& ansi) {
  const std::u16string_view lineBreak = LineBreakUnits(lineBreakStyle);
  if (encoding == TextEncoding::Ascii) {
    // Where the code page keeps ASCII as it is, the ASCII and the breaks
    // before the first other character are narrowed a block at a time: all
    // of a plain text. The lines of the rest are gathered with the file's
    // breaks, and the code page sees them at once.
    const std::size_t ascii = ansi.KeepsAscii() ? AppendNarrowedAscii(bytes, piece, lineBreakStyle) : 0;
    if (ascii < piece.size()) {
      std::u16string written;
      written.reserve(piece.size() - ascii + (piece.size() - ascii) / 16 + 2);
      ForEachRunWithLineBreaks(
          piece.substr(ascii), endsText, [&](std::u16string_view run) { written += run; },
          [&] { written += lineBreak; });
      bytes += ansi.Encode(written);
    } else if (endsText && !piece.empty() && piece.back() != u'\r' && piece.back() != u'\n') {
      for (const char16_t unit : lineBreak) bytes += static_cast<char>(unit);
    }
  } else if (encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be) {
    const bool bigEndian = encoding == TextEncoding::Utf16Be;
    ForEachRunWithLineBreaks(
        piece, endsText, [&](std::u16string_view run) { AppendUtf16Run(bytes, run, bigEndian); },
        [&] { AppendUtf16Run(bytes, lineBreak, bigEndian); });
  } else if (encoding == TextEncoding::Utf8) {
    ForEachRunWithLineBreaks(
        piece, endsText, [&](std::u16string_view run) { AppendUtf8Run(bytes, run); },
        [&] { AppendUtf8Run(bytes, lineBreak); });
  } else {
    EncodeCodePoints(bytes, AppendUtf32Le, [&](auto&& put) {
      ForEachUnitWithLineBreaks(piece, lineBreak, put, endsText);
    });
  }
}

struct WrittenFormat {
  TextEncoding encoding;
  bool withBom;
  LineBreakStyle lineBreak;
};

// A document without an encoding is written as UTF-8 with BOM, so that no character is lost.
WrittenFormat WrittenFormatOf(const DocumentFormat& format) {
  return {format.encoding.value_or(TextEncoding::Utf8), format.encoding ? format.withBom : true,
          format.lineBreak.value_or(LineBreakStyle::Windows)};
}

}  // namespace

ByteString EncodeDocument(std::u16string_view editorText, const DocumentFormat& format, const AnsiCodePage& ansi) {
  const WrittenFormat written = WrittenFormatOf(format);
  return EncodeUnits(editorText.size(), written.encoding, written.withBom, [&](ByteString& bytes) {
    AppendEncoded(bytes, editorText, true, written.encoding, written.lineBreak, ansi);
  });
}

bool EncodeDocumentInBlocks(std::u16string_view editorText, const DocumentFormat& format, const AnsiCodePage& ansi,
                            const std::function<bool(std::string_view block)>& write, std::size_t blockUnits) {
  const WrittenFormat written = WrittenFormatOf(format);
  blockUnits = std::max<std::size_t>(blockUnits, 2);
  ByteString block;
  if (written.withBom) block.append(BomOf(written.encoding));
  std::size_t start = 0;
  do {
    std::size_t end = std::min(editorText.size(), start + blockUnits);
    // A CR LF pair or a surrogate pair goes whole into the next block.
    if (end < editorText.size() && (editorText[end - 1] == u'\r' || IsHighSurrogate(editorText[end - 1]))) --end;
    AppendEncoded(block, editorText.substr(start, end - start), end == editorText.size(), written.encoding,
                  written.lineBreak, ansi);
    if (!block.empty() && !write(block)) return false;
    block.clear();
    start = end;
  } while (start < editorText.size());
  return true;
}

bool HasWideChars(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t unit) { return unit > 0xFF; });
}

ByteString Utf32LeBytes(std::u16string_view text, bool withBom) {
  return EncodeUnits(text.size(), TextEncoding::Utf32Le, withBom, [text](ByteString& bytes) {
    EncodeCodePoints(bytes, AppendUtf32Le, [text](auto&& put) {
      for (char16_t unit : text) put(unit);
    });
  });
}

}  // namespace kelp
