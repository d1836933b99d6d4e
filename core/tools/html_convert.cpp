#include "core/tools/html_convert.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "core/encoding/unicode.h"
#include "core/encoding/utf8_tools.h"

namespace kelp {
namespace {

// A reference, from "&" through ";", has at most this many characters.
constexpr std::size_t kMaxReferenceLength = 10;
constexpr auto npos = std::u16string_view::npos;

std::u16string ReferenceErrorMessage(std::u16string_view reference) {
  return std::u16string(reference) + u" is not a valid XmlCharRef value.";
}

int DigitValue(char16_t c, bool hexadecimal) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (!hexadecimal) return -1;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Of a reference that starts with "&#" and ends with ";".
bool IsHexadecimalForm(std::u16string_view reference) { return reference.size() > 3 && reference[2] == u'x'; }

std::u16string_view ReferenceDigits(std::u16string_view reference) {
  const std::size_t first = IsHexadecimalForm(reference) ? 3 : 2;
  return reference.size() > first ? reference.substr(first, reference.size() - 1 - first) : std::u16string_view();
}

// Source line breaks become spaces (a lone CR stays), and a line
// break goes before every "<br", "<BR", "<p" and "<P".
std::u16string BreakBeforeLineTags(std::u16string_view html) {
  std::u16string text;
  text.reserve(html.size());
  for (std::size_t i = 0; i < html.size(); ++i) {
    const char16_t c = html[i];
    if (c == u'\r' && i + 1 < html.size() && html[i + 1] == u'\n') {
      text += u' ';
      ++i;
    } else if (c == u'\n') {
      text += u' ';
    } else {
      if (c == u'<') {
        const std::u16string_view rest = html.substr(i + 1);
        if (rest.starts_with(u"br") || rest.starts_with(u"BR") || rest.starts_with(u'p') ||
            rest.starts_with(u'P'))
          text += u"\r\n";
      }
      text += c;
    }
  }
  return text;
}

// Tag removal in one pass, in place (what is kept never runs ahead of what
// was read). Removing a "<" ... ">" stretch that holds an inner "<" and
// searching again from the same "<" comes down to this: the outer "<" waits
// while each inner "<" is dropped through its ">", together with the text
// between; it goes with the first ">" that has no "<" before it.
void RemoveTags(std::u16string& text) {
  std::size_t kept = 0;
  auto keep = [&text, &kept](std::size_t from, std::size_t to) {
    std::copy(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(to),
              text.begin() + static_cast<std::ptrdiff_t>(kept));
    kept += to - from;
  };
  std::size_t i = 0;
  for (std::size_t open = text.find(u'<'); open != npos; open = text.find(u'<', i)) {
    keep(i, open);
    const std::size_t waiting = kept;
    keep(open, open + 1);
    std::size_t pos = open + 1;
    std::size_t close = text.find(u'>', pos);
    for (; close != npos; close = text.find(u'>', pos)) {
      const std::size_t inner = std::u16string_view(text).substr(0, close).find(u'<', pos);
      if (inner == npos) break;
      keep(pos, inner);
      pos = close + 1;
    }
    if (close == npos) {
      i = pos;
      break;
    }
    kept = waiting;
    i = close + 1;
  }
  keep(i, text.size());
  text.resize(kept);
}

// A run of spaces becomes one space, a run of TABs one TAB, and each TAB a
// space; in place, as the text only shrinks.
void CollapseWhiteSpace(std::u16string& text) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u' ' || c == u'\t') {
      while (i + 1 < text.size() && text[i + 1] == c) ++i;
      text[kept++] = u' ';
    } else {
      text[kept++] = c;
    }
  }
  text.resize(kept);
}

// Where the first ";" after position i lies, if the reference from i through it
// stays within the length limit.
std::size_t ReferenceEnd(std::u16string_view text, std::size_t i) {
  return text.substr(0, std::min(text.size(), i + kMaxReferenceLength)).find(u';', i + 1);
}

std::optional<std::size_t> EntityIndex(std::u16string_view name) {
  static const auto sorted = [] {
    std::array<std::uint8_t, kHtmlEntityCount> order;
    std::iota(order.begin(), order.end(), std::uint8_t{0});
    std::sort(order.begin(), order.end(), [](auto a, auto b) { return HtmlEntityNames[a] < HtmlEntityNames[b]; });
    return order;
  }();
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), name,
                                   [](std::uint8_t k, std::u16string_view n) { return HtmlEntityNames[k] < n; });
  if (it == sorted.end() || HtmlEntityNames[*it] != name) return std::nullopt;
  return *it;
}

// Named references. A numeric reference put in holds no "&" after its first
// character, so the scan goes on behind it.
std::u16string ReplaceNamedReferences(std::u16string_view text) {
  std::u16string replaced;
  replaced.reserve(text.size());
  std::size_t i = 0;
  for (std::size_t amp = text.find(u'&'); amp != npos; amp = text.find(u'&', i)) {
    replaced.append(text.substr(i, amp - i));
    const std::size_t end = ReferenceEnd(text, amp);
    const bool named = end != npos && text[amp + 1] != u'#';
    if (const auto k = named ? EntityIndex(text.substr(amp, end + 1 - amp)) : std::nullopt) {
      replaced += HtmlEntityRefs[*k];
      i = end + 1;
    } else {
      replaced += u'&';
      i = amp + 1;
    }
  }
  replaced.append(text.substr(i));
  return replaced;
}

// Numeric references. After each replacement the conversion searches again
// from the start of the text, but only a "&#" less than kMaxReferenceLength
// characters before the replacement can see a changed character; every
// earlier one was passed over and still would be. So the scan backs up that
// far instead, over a gap buffer: text[0, left) is done, text[right, size)
// is still to scan.
std::u16string DecodeNumericReferences(std::u16string text) {
  std::size_t left = 0;
  std::size_t right = 0;
  auto moveDone = [&](std::size_t count) {  // right side to left side
    std::copy(text.begin() + static_cast<std::ptrdiff_t>(right),
              text.begin() + static_cast<std::ptrdiff_t>(right + count),
              text.begin() + static_cast<std::ptrdiff_t>(left));
    left += count;
    right += count;
  };
  for (;;) {
    const std::size_t amp = text.find(u"&#", right);
    if (amp == npos) break;
    moveDone(amp - right);
    const std::u16string_view rest = std::u16string_view(text).substr(right);
    const std::size_t end = ReferenceEnd(rest, 0);
    if (end == npos) {
      moveDone(1);
      continue;
    }
    const std::u16string decoded = XmlCharRefToText(rest.substr(0, end + 1));
    right += end + 1 - decoded.size();
    std::copy(decoded.begin(), decoded.end(), text.begin() + static_cast<std::ptrdiff_t>(right));
    const std::size_t back = std::min(left, kMaxReferenceLength);
    std::copy_backward(text.begin() + static_cast<std::ptrdiff_t>(left - back),
                       text.begin() + static_cast<std::ptrdiff_t>(left),
                       text.begin() + static_cast<std::ptrdiff_t>(right));
    left -= back;
    right -= back;
  }
  moveDone(text.size() - right);
  text.resize(left);
  return text;
}

}  // namespace

XmlCharRefError::XmlCharRefError(std::u16string_view reference)
    : std::runtime_error(Utf16ToUtf8(ReferenceErrorMessage(reference))),
      message_(ReferenceErrorMessage(reference)) {}

bool IsXmlCharRef(std::u16string_view reference) {
  if (!reference.starts_with(u"&#") || !reference.ends_with(u';')) return false;
  const bool hexadecimal = IsHexadecimalForm(reference);
  const std::u16string_view digits = ReferenceDigits(reference);
  return !digits.empty() && std::all_of(digits.begin(), digits.end(), [hexadecimal](char16_t c) {
    return DigitValue(c, hexadecimal) >= 0;
  });
}

bool IsXmlChar(std::uint32_t value) {
  return value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
         (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= kMaxCodePoint);
}

std::uint32_t XmlCharRefValue(std::u16string_view reference) {
  if (!IsXmlCharRef(reference)) throw XmlCharRefError(reference);
  const bool hexadecimal = IsHexadecimalForm(reference);
  const std::uint32_t base = hexadecimal ? 16 : 10;
  std::uint32_t value = 0;
  for (const char16_t c : ReferenceDigits(reference)) {
    value = value * base + static_cast<std::uint32_t>(DigitValue(c, hexadecimal));
    if (value > kMaxCodePoint) throw XmlCharRefError(reference);  // before it could overflow
  }
  if (!IsXmlChar(value)) throw XmlCharRefError(reference);
  return value;
}

std::u16string XmlCharRefToText(std::u16string_view reference) {
  std::u16string text;
  AppendUtf16(text, XmlCharRefValue(reference));
  return text;
}

std::u16string HtmlToText(std::u16string_view html) {
  std::u16string text = BreakBeforeLineTags(html);
  RemoveTags(text);
  CollapseWhiteSpace(text);
  return DecodeNumericReferences(ReplaceNamedReferences(text));
}

TextEdit ConvertHtmlToPlain(std::u16string_view text, Selection selection) {
  if (selection.length > 0 && selection.start < text.size()) {
    return ApplyTextFrame(text, selection, [](std::u16string_view selected) {
      return CloseSelectionLines(HtmlToText(CloseSelectionLines(selected)));
    });
  }
  return ApplyTextFrame(text, selection, HtmlToText);
}

}  // namespace kelp
