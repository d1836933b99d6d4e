// The UTF-8, Base64 and URL commands inside the editor: the byte form the
// document's encoding chooses, what a selection and the whole text become,
// and decoded NUL characters refused instead of cutting the text.
#include "tests/win/tools_fixture.h"

namespace kelp::testing {
namespace {

using C = Command;

// With this format each character goes to Base64 as one byte of the ANSI code page: "A" is 41 and
// gives "QQ==".
constexpr DocumentFormat kAsciiFormat{TextEncoding::Ascii, false, LineBreakStyle::Windows};
// Base64 under this format works on little-endian UTF-16 units and not on UTF-8 bytes: "A" becomes
// 41 00 and gives "QQA=".
constexpr DocumentFormat kUtf8Format{TextEncoding::Utf8, true, LineBreakStyle::Windows};
// The big-endian encoding does not turn the bytes round: "QQA=", which holds 41 00, still decodes
// to "A" under this format.
constexpr DocumentFormat kUtf16BeFormat{TextEncoding::Utf16Be, true, LineBreakStyle::Unix};

// One command on one text. A selLength of 0 leaves just a caret, and the command then takes the
// whole text.
struct CoderCase {
  const char* label;
  Command command;
  DocumentFormat format;
  const wchar_t* text;
  int selStart, selLength;
  const wchar_t* expected;
  // After a whole-text run the caret stands at 0, after a selection at the end of what replaced
  // it: "[Man]" with 1, 3 gives 1 + 4 = 5.
  int caret;
};

// "QUJD" holds the bytes 41 42 43. Read as UTF-16 units the first two give U+4241 and the third,
// half a unit, is dropped. "YQpi" holds 61 0A 62, so its lone LF has to come out as CR LF.
const CoderCase kCoderCases[] = {
    {"encode ANSI bytes", C::UtlEncodeB64fromkelp, kAsciiFormat, L"A", 0, 0, L"QQ==", 0},
    {"encode UTF-16 units", C::UtlEncodeB64fromkelp, kUtf8Format, L"A", 0, 0, L"QQA=", 0},
    {"encode a selection", C::UtlEncodeB64fromkelp, kAsciiFormat, L"[Man]", 1, 3, L"[TWFu]", 5},
    {"decode UTF-16 units", C::UtlDecodeB64tokelp, kUtf16BeFormat, L"QQA=", 0, 0, L"A", 0},
    {"decode drops an odd last byte", C::UtlDecodeB64tokelp, kUtf8Format, L"QUJD", 0, 0, L"\u4241", 0},
    {"decode ANSI bytes of a selection", C::UtlDecodeB64tokelp, kAsciiFormat, L"x TWFu y", 2, 4, L"x Man y", 5},
    // The trailing break fills no group; the whole text's breaks come out as CR LF.
    {"decode ignores a trailing break", C::UtlDecodeB64tokelp, kAsciiFormat, L"TWFu\r\n", 0, 0, L"Man", 0},
    {"decoded breaks become CR LF", C::UtlDecodeB64tokelp, kAsciiFormat, L"YQpi", 0, 0, L"a\r\nb", 0},
    // A selection is replaced by the decoded text as it is, but for its breaks, which the editor holds as CR LF.
    {"decoded selection is placed as it is", C::UtlDecodeB64tokelp, kAsciiFormat, L"YQpi", 0, 4, L"a\r\nb", 4},
};

class CoderCaseTest : public ToolsTest, public ::testing::WithParamInterface<CoderCase> {};

TEST_P(CoderCaseTest, ReplacesTheSelectionOrTheWholeText) {
  const CoderCase& c = GetParam();
  Put(c.text, c.selStart, c.selLength);
  // Put starts the window if there is none yet, so form() may be used only after it.
  form().Doc().SetDocumentFormat(c.format);
  Click(c.command);
  EXPECT_EQ(Text(), c.expected);
  EXPECT_EQ(Sel(), std::make_pair(c.caret, 0));
  EXPECT_TRUE(Modified());
  EXPECT_TRUE(SaveEnabled());
  // Put leaves an insertion that can be undone, so an empty history here is the command's doing.
  EXPECT_FALSE(CanUndo());
  EXPECT_TRUE(dialogs_.asked.empty());
}

INSTANTIATE_TEST_SUITE_P(Base64, CoderCaseTest, ::testing::ValuesIn(kCoderCases), LabelName{});

// The euro sign lies above U+00FF, so the one-byte format gives it back only if a code page maps
// it; its low byte alone would return as another character.
TEST_F(ToolsTest, Base64EncodingAndDecodingGiveTheTextBackInEveryEncoding) {
  const std::wstring text = L"Gr\u00FC\u00DFe \u20AC\r\nzwei\tdrei";
  for (const DocumentFormat& format : {kAsciiFormat, kUtf8Format, kUtf16BeFormat}) {
    SCOPED_TRACE(static_cast<int>(*format.encoding));
    Put(text);
    form().Doc().SetDocumentFormat(format);
    Click(C::UtlEncodeB64fromkelp);
    // The text's own CR LF is encoded as data. A break put into the output would take up places in
    // a group of four and shift what is decoded after it.
    EXPECT_EQ(Text().find_first_of(L"\r\n"), std::wstring::npos) << "one line";
    // Encoding left the caret at 0 with nothing selected, so this click decodes the whole text
    // again.
    Click(C::UtlDecodeB64tokelp);
    EXPECT_EQ(Text(), text);
  }
}

TEST_F(ToolsTest, Utf8EncodingSeenThroughTheAnsiCodePageAndBack) {
  // The UTF-8 bytes C3 A9 and C3 AF show as the characters expected below only in this code page.
  if (::GetACP() != 1252) GTEST_SKIP() << "the example holds for Windows-1252";
  Put(L"caf\u00E9\r\nna\u00EFve");
  Click(C::UtlUTF8encode);
  EXPECT_EQ(Text(), L"caf\u00C3\u00A9\r\nna\u00C3\u00AFve");
  EXPECT_EQ(Sel(), std::make_pair(0, 0));
  EXPECT_TRUE(Modified());
  // Units 3 and 4 are the two characters that stand for the first accented letter. Only they are
  // decoded, into one unit, so the caret ends at 3 + 1 = 4 and the second word keeps its pair.
  form().Memo().SetSel(3, 2);
  Click(C::UtlUTF8decode);
  EXPECT_EQ(Text(), L"caf\u00E9\r\nna\u00C3\u00AFve");
  EXPECT_EQ(Sel(), std::make_pair(4, 0));
}

// ASCII has the same bytes in UTF-8, so the text comes out equal, and the command still counts as
// an edit.
TEST_F(ToolsTest, Utf8CommandsMarkTheDocumentEvenWhenNothingChanged) {
  Put(L"plain ASCII");
  Click(C::UtlUTF8decode);
  EXPECT_EQ(Text(), L"plain ASCII");
  EXPECT_TRUE(Modified());
  EXPECT_TRUE(SaveEnabled());
}

TEST_F(ToolsTest, UrlEncodingThenDecodingGivesTheTextBack) {
  const std::wstring text = L"a b&c=d/e?f\r\nline two: 100%";
  Put(text);
  Click(C::UtlEncodeURLformat);
  // Line breaks are not escaped, so the lines stay apart. The text's own percent sign becomes %25,
  // which keeps the decoder from taking it for the start of an escape.
  EXPECT_EQ(Text(), L"a%20b%26c%3Dd%2Fe%3Ff\r\nline%20two%3A%20100%25");
  Click(C::UtlDecodeURLformat);
  EXPECT_EQ(Text(), text);
}

// A decoded NUL would end the editor's text there; the document stays as it was instead.
struct NulCase {
  const char* label;
  Command command;
  const wchar_t* text;
  int selStart, selLength;
  const wchar_t* title;
};

// "AABBAA==" holds 00 00 41 00, a zero unit before "A"; a single zero byte would be no NUL there,
// since "A" itself has one. "QQBC" holds 41 00 42, where the zero byte is a character of its own.
const NulCase kNulCases[] = {
    {"URL escape of the whole text", C::UtlDecodeURLformat, L"a%00b\r\nrest", 0, 0, L"URL decoder"},
    {"URL escape in a selection", C::UtlDecodeURLformat, L"keep a%00b keep", 5, 5, L"URL decoder"},
    {"Base64 of UTF-16 units", C::UtlDecodeB64tokelp, L"AABBAA==\r\nrest", 0, 0, L"B64 decoder"},
    {"Base64 of ANSI bytes in a selection", C::UtlDecodeB64tokelp, L"x QQBC y", 2, 4, L"B64 decoder"},
};

class NulCaseTest : public ToolsTest, public ::testing::WithParamInterface<NulCase> {};

TEST_P(NulCaseTest, LeavesTheDocumentUnchangedAndSaysWhy) {
  const NulCase& c = GetParam();
  Put(c.text, c.selStart, c.selLength);
  // The selection cases double as the ANSI cases: "QQBC" holds a NUL only when each byte is a
  // character.
  form().Doc().SetDocumentFormat(c.selLength > 0 ? kAsciiFormat : kUtf8Format);
  Click(c.command);
  EXPECT_EQ(Text(), c.text);
  EXPECT_EQ(Sel(), std::make_pair(c.selStart, c.selLength));
  EXPECT_FALSE(Modified());
  // Put's insertion can still be undone, so the refusal came before the editor's text or history
  // was touched.
  EXPECT_TRUE(CanUndo());
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, c.title);
  EXPECT_EQ(dialogs_.asked[0].instruction, L"Error occurred");
  EXPECT_NE(dialogs_.asked[0].content.find(L"NUL"), std::wstring::npos);
  EXPECT_EQ(dialogs_.asked[0].icon, kIconError);
  EXPECT_EQ(dialogs_.asked[0].buttons, kButtonOk);
}

INSTANTIATE_TEST_SUITE_P(Decoders, NulCaseTest, ::testing::ValuesIn(kNulCases), LabelName{});

}  // namespace
}  // namespace kelp::testing
