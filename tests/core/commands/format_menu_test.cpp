/*
 * Replays clicks in the format menu and checks what they do to the document's format, the options
 * and the modified state. Every row of the table goes through ChooseFromFormatMenu click by click,
 * and the end result is then checked in three ways: as status bar text, as checked menu items and
 * as the bytes the next save writes. The remaining tests cover the OEM and tab options and the
 * list of character sets.
 */
#include "core/commands/format_menu.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "core/encoding/document_encoding.h"
#include "core/view/status_text.h"

namespace kelp {
namespace {

using namespace std::string_literals;
using C = Command;

constexpr DocumentFormat kAsciiWin{TextEncoding::Ascii, false, LineBreakStyle::Windows};
constexpr DocumentFormat kUtf8BomWin{TextEncoding::Utf8, true, LineBreakStyle::Windows};
constexpr DocumentFormat kUtf16LeBomWin{TextEncoding::Utf16Le, true, LineBreakStyle::Windows};

// One row: the format at the start, the clicks in order and the results expected after the last
// one.
struct FormatCase {
  const char* label;
  DocumentFormat opened;  // as loading set it
  std::u16string text;    // the editor's text
  std::vector<Command> clicks;
  std::u16string shown;  // as the status bar shows the format afterwards
  bool modified;
  std::string saved;  // what the next save writes
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.label; }

// Saving ends the last line with a break, so u"a\r\nb" with Unix breaks gives "a\nb\n", but text
// that already ends in one gets no second. Expected bytes with NULs need the s suffix, or the
// string would end at the first NUL. Literals such as "\xFF\xFE" "a" are split because the hex
// escape would otherwise take in the letter a.
const FormatCase kFormatCases[] = {
    {"unix", kAsciiWin, u"a\r\nb", {C::FmtUnix}, u"ASCII Uni", true, "a\nb\n"},
    {"macintosh", kAsciiWin, u"a\r\nb", {C::FmtMacintosh}, u"ASCII Mac", true, "a\rb\r"},
    {"unix chosen twice stays", kAsciiWin, u"a\r\nb", {C::FmtUnix, C::FmtUnix}, u"ASCII Uni", true, "a\nb\n"},
    {"windows already chosen", kAsciiWin, u"a\r\nb", {C::FmtWindows}, u"ASCII Win", false, "a\r\nb\r\n"},
    {"utf16le turns the bom on", kAsciiWin, u"ab", {C::EncUtf16Le}, u"UTF-16LE+BOM Win", true,
     "\xFF\xFE" "a\0b\0\r\0\n\0"s},
    {"utf16be", kAsciiWin, u"ab", {C::EncUtf16Be}, u"UTF-16BE+BOM Win", true, "\xFE\xFF\0a\0b\0\r\0\n"s},
    {"utf32le", kAsciiWin, u"a", {C::EncUtf32Le}, u"UTF-32LE+BOM Win", true,
     "\xFF\xFE\0\0a\0\0\0\r\0\0\0\n\0\0\0"s},
    {"utf8", kAsciiWin, u"\u00E9", {C::EncUtf8}, u"UTF-8+BOM Win", true, "\xEF\xBB\xBF\xC3\xA9\r\n"},
    {"ascii turns the bom off", kAsciiWin, u"ab", {C::EncUtf16Le, C::EncAscii}, u"ASCII Win", true, "ab\r\n"},
    {"ascii already chosen", kAsciiWin, u"ab", {C::EncAscii}, u"ASCII Win", false, "ab\r\n"},
    {"utf8 already chosen keeps the bom", kUtf8BomWin, u"a", {C::EncUtf8}, u"UTF-8+BOM Win", false,
     "\xEF\xBB\xBF" "a\r\n"},
    {"bom unchecked", kUtf8BomWin, u"a", {C::EncUseBom}, u"UTF-8 Win", true, "a\r\n"},
    {"bom checked again", kUtf16LeBomWin, u"a", {C::EncUseBom, C::EncUseBom}, u"UTF-16LE+BOM Win", true,
     "\xFF\xFE" "a\0\r\0\n\0"s},
    {"utf16le with unix breaks", kAsciiWin, u"a\r\n", {C::FmtUnix, C::EncUtf16Le}, u"UTF-16LE+BOM Uni", true,
     "\xFF\xFE" "a\0\n\0"s},
    {"a line break chosen for an unset one", {std::nullopt, false, std::nullopt}, u"a", {C::FmtUnix}, u" Uni", true,
     "\xEF\xBB\xBF" "a\n"},
    {"the tab policy leaves the file alone", kAsciiWin, u"a", {C::FmtUseSpc, C::FmtUseTab}, u"ASCII Win", false,
     "a\r\n"},
    {"a command of another menu changes nothing", kAsciiWin, u"a", {C::UtlTrimLeft, C::NewBt}, u"ASCII Win", false,
     "a\r\n"},
};

// Runs each row through all three checks below, each on a fresh fixture, so no check sees the
// clicks of another.
class FormatChoiceTest : public testing::TestWithParam<FormatCase> {
 protected:
  void SetUp() override {
    format_ = GetParam().opened;
    for (Command clicked : GetParam().clicks) {
      // Each choice starts from the result of the one before, so the order of clicks counts.
      const FormatChoice choice = ChooseFromFormatMenu(format_, options_, clicked);
      format_ = choice.format;
      options_ = choice.options;
      // Once set, the flag stays set: switching the BOM off and on again restores the format but
      // still leaves the text modified.
      modified_ = modified_ || choice.modifiesText;
    }
  }

  DocumentFormat format_;
  Options options_;
  bool modified_ = false;
  // A built-in code page, so the expected ASCII bytes do not depend on the system's settings.
  Windows1252CodePage ansi_;
};

TEST_P(FormatChoiceTest, ChangesTheShownFormatAndTheModifiedState) {
  EXPECT_EQ(FormatStatusText(format_), GetParam().shown);
  EXPECT_EQ(modified_, GetParam().modified);
}

// Each radio group keeps exactly one choice, whatever was clicked.
TEST_P(FormatChoiceTest, EachGroupKeepsOneChoice) {
  // Combines the final format and options into a context, so the checks run through the same
  // StateOf the menu state comes from.
  const CommandContext context{.format = format_, .options = options_};
  auto count = [&context](std::initializer_list<Command> group) {
    int checked = 0;
    for (Command command : group) checked += StateOf(command, context).checked ? 1 : 0;
    return checked;
  };
  // A line break or encoding that is not set leaves its group with nothing checked, hence the 0.
  // The tab group has no unset state and must count 1.
  EXPECT_EQ(count({C::FmtWindows, C::FmtUnix, C::FmtMacintosh}), format_.lineBreak ? 1 : 0);
  EXPECT_EQ(count({C::EncAscii, C::EncUtf8, C::EncUtf16Le, C::EncUtf16Be, C::EncUtf32Le}), format_.encoding ? 1 : 0);
  EXPECT_EQ(count({C::FmtUseTab, C::FmtUseSpc}), 1);
}

// Every line is written with the chosen break, the last one included.
TEST_P(FormatChoiceTest, NextSaveWritesTheChosenFormat) {
  EXPECT_EQ(EncodeDocument(GetParam().text, format_, ansi_), GetParam().saved);
}

// Turns a label into a valid GoogleTest name by replacing everything but letters and digits with
// underscores; the results must stay unique.
std::string Label(const testing::TestParamInfo<FormatCase>& info) {
  std::string name;
  for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Choices, FormatChoiceTest, testing::ValuesIn(kFormatCases), Label);

TEST(FormatMenu, ForceOemFlipsAndCountsAsAChange) {
  const FormatChoice on = ChooseFromFormatMenu(kAsciiWin, {}, C::FmtOem);
  EXPECT_TRUE(on.options.forceOem);
  EXPECT_TRUE(on.modifiesText);
  // The option lies outside the document format, yet changing it still counts as a modification.
  EXPECT_EQ(on.format, kAsciiWin);
  EXPECT_FALSE(ChooseFromFormatMenu(kAsciiWin, on.options, C::FmtOem).options.forceOem);
}

TEST(FormatMenu, TabPolicyKeepsOneChoice) {
  Options options;
  options = ChooseFromFormatMenu(kAsciiWin, options, C::FmtUseSpc).options;
  EXPECT_TRUE(options.useSpaces);
  EXPECT_FALSE(options.useTab);
  // Choosing the active item again must keep it chosen, not flip it as the OEM item does.
  options = ChooseFromFormatMenu(kAsciiWin, options, C::FmtUseSpc).options;
  EXPECT_TRUE(options.useSpaces);
  options = ChooseFromFormatMenu(kAsciiWin, options, C::FmtUseTab).options;
  EXPECT_TRUE(options.useTab);
  EXPECT_FALSE(options.useSpaces);
}

TEST(FormatMenu, OneRowPerCharacterSet) {
  ASSERT_EQ(kCharacterSets.size(), 19u);
  EXPECT_EQ(kCharacterSets[kDefaultCharacterSet].caption, u"Default");
  EXPECT_EQ(kCharacterSets[kDefaultCharacterSet].code, 1);
  EXPECT_EQ(kCharacterSets[9].caption, u"Greek characters");
  EXPECT_EQ(CharacterSetIndexOf(161), 9u);
  EXPECT_EQ(CharacterSetIndexOf(255), 18u);
  EXPECT_EQ(CharacterSetIndexOf(0), 0u);
  // An unknown code gives no index rather than falling back to the default set.
  EXPECT_EQ(CharacterSetIndexOf(3), std::nullopt);
  // The round trip also proves that no code appears twice, since a lookup could return just one of
  // the two rows.
  for (std::size_t i = 0; i < kCharacterSets.size(); ++i) EXPECT_EQ(CharacterSetIndexOf(kCharacterSets[i].code), i);
}

}  // namespace
}  // namespace kelp
