/*
 * Turns a click in the Format menu into a new format and new options, and lists the character sets
 * with their codes. ChooseFromFormatMenu changes nothing itself: it returns altered copies and a
 * flag telling whether the click counts as a change to the text. The caller has to put them into
 * force.
 */
#include "core/commands/format_menu.h"

namespace kelp {
namespace {

struct EncodingItem {
  Command command;
  TextEncoding encoding;
};
// The pairs must agree with the CheckedForEncoding rules of the command states, or a click would
// check a different item.
constexpr EncodingItem kEncodingItems[] = {
    {Command::EncAscii, TextEncoding::Ascii},     {Command::EncUtf8, TextEncoding::Utf8},
    {Command::EncUtf16Le, TextEncoding::Utf16Le}, {Command::EncUtf16Be, TextEncoding::Utf16Be},
    {Command::EncUtf32Le, TextEncoding::Utf32Le},
};

struct LineBreakItem {
  Command command;
  LineBreakStyle style;
};
constexpr LineBreakItem kLineBreakItems[] = {
    {Command::FmtWindows, LineBreakStyle::Windows},
    {Command::FmtUnix, LineBreakStyle::Unix},
    {Command::FmtMacintosh, LineBreakStyle::Macintosh},
};

}  // namespace

FormatChoice ChooseFromFormatMenu(const DocumentFormat& format, const Options& options, Command clicked) {
  FormatChoice choice{format, options, false};
  for (const LineBreakItem& item : kLineBreakItems) {
    // Clicking the style already in use leaves the copy and the flag alone, so the document does
    // not become modified.
    if (item.command != clicked || format.lineBreak == item.style) continue;
    choice.format.lineBreak = item.style;
    choice.modifiesText = true;
  }
  for (const EncodingItem& item : kEncodingItems) {
    if (item.command != clicked || format.encoding == item.encoding) continue;
    choice.format.encoding = item.encoding;
    // A new encoding resets the mark whatever it was before: UTF-8 without one changed to UTF-16
    // LE gets one, and a change to Ascii drops it.
    choice.format.withBom = item.encoding != TextEncoding::Ascii;
    choice.modifiesText = true;
  }
  switch (clicked) {
    case Command::EncUseBom:
      choice.format.withBom = !format.withBom;
      choice.modifiesText = true;
      break;
    case Command::FmtOem:
      // A switch, unlike the encodings: each click flips it and so always reports a change.
      choice.options.forceOem = !options.forceOem;
      choice.modifiesText = true;
      break;
    case Command::FmtUseTab:
      // The chosen item stays; the TAB policy is no part of the file.
      if (!options.useTab) {
        choice.options.useTab = true;
        // The two options are set as a pair so that choosing one item clears the other.
        choice.options.useSpaces = false;
      }
      break;
    case Command::FmtUseSpc:
      if (!options.useSpaces) {
        choice.options.useSpaces = true;
        choice.options.useTab = false;
      }
      break;
    default:
      break;
  }
  return choice;
}

const std::array<CharacterSet, 19> kCharacterSets = {{
    {u"ANSI characters", 0},
    {u"Default", 1},
    {u"Standard symbol set", 2},
    {u"Macintosh characters", 77},
    {u"Japanese shift-JIS characters", 128},
    {u"Korean characters (Wansung)", 129},
    {u"Korean characters (Johab)", 130},
    {u"Simplified Chinese characters (mainland china)", 134},
    {u"Traditional Chinese characters (Taiwanese)", 136},
    {u"Greek characters", 161},
    {u"Turkish characters", 162},
    {u"Vietnamese characters", 163},
    {u"Hebrew characters", 177},
    {u"Arabic characters", 178},
    {u"Baltic characters", 186},
    {u"Cyrillic characters", 204},
    {u"Thai characters", 222},
    {u"Includes diacritical marks for eastern european countries", 238},
    {u"Depends on the codepage of the operating system", 255},
}};

// Returns a position in the list, not the code: 77 gives 3 and 255 gives 18. A code that is not
// listed, such as 3, gives nothing.
std::optional<std::size_t> CharacterSetIndexOf(int code) {
  for (std::size_t i = 0; i < kCharacterSets.size(); ++i)
    if (kCharacterSets[i].code == code) return i;
  return std::nullopt;
}

}  // namespace kelp
