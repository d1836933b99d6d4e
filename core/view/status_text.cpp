/*
 * Builds display strings from a document's format, name and counts, keeping no state.
 * FileStatusText puts its text together from FormatStatusText, which joins the two name lookups.
 * Those lookups return views of literals, valid for the whole run, while the other functions
 * return strings of their own.
 */
#include "core/view/status_text.h"

namespace kelp {
namespace {

// Digits and the minus sign are ASCII, so widening each char gives the right UTF-16.
std::u16string DecimalText(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string_view EncodingStatusName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Ascii: return u"ASCII";
    case TextEncoding::Utf8: return u"UTF-8";
    case TextEncoding::Utf16Le: return u"UTF-16LE";
    case TextEncoding::Utf16Be: return u"UTF-16BE";
    case TextEncoding::Utf32Le: return u"UTF-32LE";
  }
  // Reached only by a value outside the cases above; the name is then empty.
  return {};
}

std::u16string_view LineBreakStatusName(LineBreakStyle style) {
  switch (style) {
    case LineBreakStyle::Windows: return u" Win";
    case LineBreakStyle::Unix: return u" Uni";
    case LineBreakStyle::Macintosh: return u" Mac";
  }
  return {};
}

std::u16string FormatStatusText(const DocumentFormat& f) {
  std::u16string text;
  if (f.encoding) text += EncodingStatusName(*f.encoding);
  if (f.withBom) text += u"+BOM";
  if (f.lineBreak) text += LineBreakStatusName(*f.lineBreak);
  return text;
}

std::u16string FileStatusText(std::u16string_view fileName, std::u16string_view sizeText, const DocumentFormat& f) {
  const std::u16string format = FormatStatusText(f);
  // Without a name the size is left out too: File: <no name> (UTF-8 Win).
  if (fileName.empty()) return u"File: <no name> (" + format + u")";
  std::u16string text = u"File: \"";
  text += fileName;
  text += u"\" (";
  text += sizeText;
  text += u") (" + format + u")";
  return text;
}

std::u16string CursorStatusText(int line, int column) {
  return u"Line: " + DecimalText(line) + u"  Column: " + DecimalText(column);
}

std::u16string LinesStatusText(int count) { return u"Total lines: " + DecimalText(count); }

std::u16string CaptionText(std::u16string_view fileName, std::u16string_view programName) {
  std::u16string caption(fileName);
  // The separator is added only after a name, so an unnamed document's caption doesn't start with
  // a dash.
  if (!caption.empty()) caption += u" - ";
  caption += programName;
  return caption;
}

}  // namespace kelp
