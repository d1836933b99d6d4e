#include "core/encoding/document_encoding.h"

#include <algorithm>
#include <cstddef>

#include "core/encoding/line_breaks.h"
#include "core/encoding/unicode.h"

namespace kelp {
namespace {

using namespace std::string_view_literals;

void AppendByte(ByteString& bytes, char32_t value) { bytes.push_back(static_cast<char>(value & 0xFF)); }

void AppendUtf16Bytes(ByteString& bytes, char16_t unit, bool bigEndian) {
  AppendByte(bytes, bigEndian ? unit >> 8 : unit);
  AppendByte(bytes, bigEndian ? unit : unit >> 8);
}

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

}  // namespace

ByteString EncodeDocument(std::u16string_view editorText, const DocumentFormat& format, const AnsiCodePage& ansi) {
  const TextEncoding encoding = format.encoding.value_or(TextEncoding::Utf8);
  const bool withBom = format.encoding ? format.withBom : true;
  const LineBreakStyle lineBreakStyle = format.lineBreak.value_or(LineBreakStyle::Windows);
  if (encoding == TextEncoding::Ascii) return ansi.Encode(ToFileLineBreaks(editorText, lineBreakStyle));

  const std::u16string_view lineBreak = LineBreakUnits(lineBreakStyle);
  const auto forEachUnit = [&](auto&& put) { ForEachUnitWithLineBreaks(editorText, lineBreak, put); };
  return EncodeUnits(editorText.size(), encoding, withBom, [&](ByteString& bytes) {
    if (encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be) {
      const bool bigEndian = encoding == TextEncoding::Utf16Be;
      forEachUnit([&](char16_t unit) { AppendUtf16Bytes(bytes, unit, bigEndian); });
    } else {
      EncodeCodePoints(bytes, encoding == TextEncoding::Utf8 ? AppendUtf8 : AppendUtf32Le, forEachUnit);
    }
  });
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
