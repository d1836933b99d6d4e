// The Format menu: every choice of line breaks, encoding and byte-order mark,
// what it does to the document's state, and the editor options beside them.
#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

using namespace std::string_literals;

class FormatMenuTest : public MainFormTest {
 protected:
  // Starts with this file open, unmodified.
  void StartWith(const std::string& bytes) { Start({WriteFile(L"doc.txt", bytes)}); }

  void Choose(const wchar_t* name) { form().Menu(L"FormatPopup").Click(form().Item(name)); }
  void ChooseCharset(const wchar_t* name) { form().Item(L"FmtCharacterset").submenu->Click(form().Item(name)); }

  bool Checked(const wchar_t* name) { return form().Item(name).checked; }
  bool SaveEnabled() { return form().LeftToolBar().Enabled(form().LeftToolBar().Button(L"SaveBt")); }
  // The format part of the file panel, "ASCII Win" in "File: "doc.txt" (4 bytes) (ASCII Win)".
  std::wstring ShownFormat() {
    std::wstring panel = form().PanelText(3);
    std::size_t open = panel.rfind(L'(');
    return open == std::wstring::npos ? panel : panel.substr(open + 1, panel.size() - open - 2);
  }
};

struct FormatCase {
  const char* label;
  std::string file;  // the document's bytes when it was opened
  std::vector<const wchar_t*> clicks;
  std::wstring format;  // as the status bar shows it afterwards
  bool modified;
  std::string saved;  // what the next Save writes
};

const FormatCase kFormatCases[] = {
    {"unix", "a\r\nb", {L"FmtUnix"}, L"ASCII Uni", true, "a\nb\n"},
    {"macintosh", "a\r\nb", {L"FmtMacintosh"}, L"ASCII Mac", true, "a\rb\r"},
    {"unix chosen twice stays", "a\r\nb", {L"FmtUnix", L"FmtUnix"}, L"ASCII Uni", true, "a\nb\n"},
    {"windows already chosen", "a\r\nb", {L"FmtWindows"}, L"ASCII Win", false, "a\r\nb\r\n"},
    {"utf16le turns the bom on", "ab", {L"EncUtf16Le"}, L"UTF-16LE+BOM Win", true, "\xFF\xFE" "a\0b\0\r\0\n\0"s},
    {"utf16be", "ab", {L"EncUtf16Be"}, L"UTF-16BE+BOM Win", true, "\xFE\xFF\0a\0b\0\r\0\n"s},
    {"utf32le", "a", {L"EncUtf32Le"}, L"UTF-32LE+BOM Win", true, "\xFF\xFE\0\0a\0\0\0\r\0\0\0\n\0\0\0"s},
    {"utf8", "\xE9", {L"EncUtf8"}, L"UTF-8+BOM Win", true, "\xEF\xBB\xBF\xC3\xA9\r\n"},
    {"ascii turns the bom off", "ab", {L"EncUtf16Le", L"EncAscii"}, L"ASCII Win", true, "ab\r\n"},
    {"ascii already chosen", "ab", {L"EncAscii"}, L"ASCII Win", false, "ab\r\n"},
    {"utf8 already chosen keeps the bom", "\xEF\xBB\xBF" "a", {L"EncUtf8"}, L"UTF-8+BOM Win", false,
     "\xEF\xBB\xBF" "a\r\n"},
    {"bom unchecked", "\xEF\xBB\xBF" "a", {L"EncUseBom"}, L"UTF-8 Win", true, "a\r\n"},
    {"bom checked again", "\xFF\xFE" "a\0"s, {L"EncUseBom", L"EncUseBom"}, L"UTF-16LE+BOM Win", true,
     "\xFF\xFE" "a\0\r\0\n\0"s},
    {"utf16le with unix breaks", "a\r\n", {L"FmtUnix", L"EncUtf16Le"}, L"UTF-16LE+BOM Uni", true,
     "\xFF\xFE" "a\0\n\0"s},
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.label; }

class FormatChoiceTest : public FormatMenuTest, public ::testing::WithParamInterface<FormatCase> {
 protected:
  void SetUp() override {
    FormatMenuTest::SetUp();
    StartWith(GetParam().file);
    for (const wchar_t* name : GetParam().clicks) Choose(name);
  }
};

TEST_P(FormatChoiceTest, ChangesTheShownFormatAndTheModifiedState) {
  EXPECT_EQ(ShownFormat(), GetParam().format);
  EXPECT_EQ(form().Memo().Modified(), GetParam().modified);
  EXPECT_EQ(SaveEnabled(), GetParam().modified);
  EXPECT_TRUE(dialogs_.asked.empty());
}

// Each radio group keeps exactly one choice, whatever was clicked.
TEST_P(FormatChoiceTest, EachGroupKeepsOneChoice) {
  auto count = [this](std::initializer_list<const wchar_t*> names) {
    int checked = 0;
    for (const wchar_t* name : names) checked += Checked(name) ? 1 : 0;
    return checked;
  };
  EXPECT_EQ(count({L"FmtWindows", L"FmtUnix", L"FmtMacintosh"}), 1);
  EXPECT_EQ(count({L"EncAscii", L"EncUtf8", L"EncUtf16Le", L"EncUtf16Be", L"EncUtf32Le"}), 1);
}

// Every line is written with the chosen break, the last one included.
TEST_P(FormatChoiceTest, NextSaveWritesTheChosenFormat) {
  form().Memo().SetModified(true);
  ASSERT_TRUE(form().SaveCommand());
  EXPECT_EQ(ReadFile(PathIn(L"doc.txt")), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Choices, FormatChoiceTest, ::testing::ValuesIn(kFormatCases), LabelName());

TEST_F(FormatMenuTest, IncludeBomIsAvailableOnlyForUnicode) {
  StartWith("ab");
  auto bomEnabledOnOpen = [this] {
    form().FormatPopupPopup();
    return form().Item(L"EncUseBom").enabled;
  };
  EXPECT_FALSE(bomEnabledOnOpen());
  Choose(L"EncUtf16Le");
  EXPECT_TRUE(Checked(L"EncUseBom"));
  EXPECT_TRUE(bomEnabledOnOpen());
  Choose(L"EncAscii");
  EXPECT_FALSE(Checked(L"EncUseBom"));
  EXPECT_FALSE(bomEnabledOnOpen());
}

TEST_F(FormatMenuTest, TabPolicyKeepsOneChoiceAndLeavesTheTextAlone) {
  StartWith("ab");
  Choose(L"FmtUseSpc");
  EXPECT_TRUE(Checked(L"FmtUseSpc"));
  EXPECT_FALSE(Checked(L"FmtUseTab"));
  Choose(L"FmtUseSpc");
  EXPECT_TRUE(Checked(L"FmtUseSpc"));
  Choose(L"FmtUseTab");
  Choose(L"FmtUseTab");
  EXPECT_TRUE(Checked(L"FmtUseTab"));
  EXPECT_FALSE(Checked(L"FmtUseSpc"));
  EXPECT_FALSE(form().Memo().Modified());
}

BYTE EditorCharset(MainForm& form) {
  auto font = reinterpret_cast<HFONT>(::SendMessageW(form.Memo().Handle(), WM_GETFONT, 0, 0));
  LOGFONTW attributes{};
  ::GetObjectW(font, sizeof attributes, &attributes);
  return attributes.lfCharSet;
}

TEST_F(FormatMenuTest, CharacterSetChangesTheEditorFontOnly) {
  StartWith("ab");
  ChooseCharset(L"CharSet9");
  EXPECT_EQ(form().Item(L"CharSet9").caption, L"Greek characters");
  EXPECT_EQ(EditorCharset(form()), 161);
  EXPECT_TRUE(Checked(L"CharSet9"));
  EXPECT_FALSE(Checked(L"CharSet1"));
  ChooseCharset(L"CharSet9");
  EXPECT_TRUE(Checked(L"CharSet9"));
  EXPECT_EQ(EditorCharset(form()), 161);
  EXPECT_FALSE(form().Memo().Modified());
}

// Typed characters, one WM_CHAR per UTF-16 unit as the keyboard sends them.
void Type(MainForm& form, const std::wstring& units) {
  for (wchar_t unit : units) ::SendMessageW(form.Memo().Handle(), WM_CHAR, unit, 1);
}

TEST_F(FormatMenuTest, ForceOemReplacesTypedCharactersTheOemCodePageCannotHold) {
  Start();
  Choose(L"FmtOem");
  EXPECT_TRUE(Checked(L"FmtOem"));
  EXPECT_TRUE(form().Memo().Modified());
  // CJK and a character beyond the BMP (one substitute for its two units); Enter still breaks the line.
  Type(form(), L"a\u4E2D\r\U0001F600b");
  EXPECT_EQ(form().Memo().Text(), L"a?\r\n?b");
  // With OEM 437 and ANSI 1252: held by both; by ANSI only (the euro sign);
  // by OEM only (a box line, which ANSI takes as its best fit).
  form().Memo().SetText(L"");
  Type(form(), L"\u00E9\u20AC\u2500");
  EXPECT_EQ(form().Memo().Text(), L"\u00E9?-");
  form().Memo().SetText(L"\u4E2D");  // text already there is left alone
  EXPECT_EQ(form().Memo().Text(), L"\u4E2D");
}

TEST_F(FormatMenuTest, ForceOemOffTypesCharactersAsTheyAre) {
  Start();
  Choose(L"FmtOem");
  Choose(L"FmtOem");
  EXPECT_FALSE(Checked(L"FmtOem"));
  Type(form(), L"a\u4E2D\U0001F600");
  EXPECT_EQ(form().Memo().Text(), L"a\u4E2D\U0001F600");
}

}  // namespace
}  // namespace kelp::testing
