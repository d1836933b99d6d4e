// The Tools menu's text tools applied to the editor: each replaces the
// selection or the whole text once, leaves the caret where its frame says,
// marks the document modified and empties the undo history.
#include "tests/win/tools_fixture.h"

namespace kelp::testing {
namespace {

using C = Command;

// One tool on one text. With a selLength of 0 the tool takes the whole text, otherwise only the
// selected part.
struct ToolCase {
  const char* label;
  Command command;
  const wchar_t* text;
  int selStart, selLength;
  const wchar_t* expected;
  // Counted in UTF-16 units with CR LF as two. It differs by tool: the formatter and the HTML tool
  // leave 0 after a whole text, the trims and case tools the end of the last line, before a final
  // break.
  int caret;
};

// TAB stops lie 8 columns apart: "ab" takes 6 spaces up to column 8, and so does "yz" when the
// selection starts at "y". A euro sign is URL-encoded as %20AC, its whole code unit behind one
// percent sign. The formatter joins a line to the next unless it ends in a full stop. Name case
// takes the start of a selection for the start of a word, but not the place behind a TAB.
const ToolCase kToolCases[] = {
    // A selection that ends in a line break loses it: the next line continues the last one.
    {"trim left of a selection ending in a break", C::UtlTrimLeft, L"  a\r\n\t b\r\nc", 0, 10, L"a\r\nbc", 4},
    {"trim right of the whole text", C::UtlTrimRight, L"a  \r\n\fb\t\r\n", 0, 0, L"a\r\n\fb\r\n", 5},
    {"upper case of ASCII letters only", C::UtlUpperCase, L"stra\u00DFe, \u00E9lan", 0, 0,
     L"STRA\u00DFE, \u00E9LAN", 12},
    {"lower case", C::UtlLowerCase, L"ABC d\r\nEF", 0, 0, L"abc d\r\nef", 9},
    {"name case from inside a word", C::UtlNameCase, L"hello world", 2, 7, L"heLlo World", 9},
    {"name case after a TAB", C::UtlNameCase, L"hello WORLD\tfoo", 0, 0, L"Hello World\tfoo", 15},
    {"TABs to spaces", C::UtlConvertTab2Spc, L"ab\tc\r\n\tx", 0, 0, L"ab      c\r\n        x", 20},
    {"spaces to TABs", C::UtlConvertSpc2Tab, L"a       b\r\n  c", 0, 0, L"a\tb\r\n  c", 8},
    {"TAB columns count from the selection", C::UtlConvertTab2Spc, L"xyz\tq", 1, 4, L"xyz      q", 10},
    {"clear blank lines of the whole text", C::UtlClearBlank, L"a\r\n\r\nb\r\n\r\n", 0, 0, L"a\r\nb\r\n", 6},
    {"clear blank lines of a selection", C::UtlClearBlank, L"a\r\n\r\nb", 0, 6, L"a\r\nb\r\n", 6},
    {"text formatter on the whole text", C::UtlTextFormatter, L"one\r\ntwo.\r\nthree", 0, 0, L"one two.\r\nthree",
     0},
    {"text formatter goes on behind each join", C::UtlTextFormatter, L"x   \r\nab\r\nc", 0, 0, L"x ab c", 0},
    {"HTML of the whole text", C::UtlHtmlToPlain, L"<p>Hello<br>World</p>", 0, 0, L"\r\nHello\r\nWorld", 0},
    {"HTML entities", C::UtlHtmlToPlain, L"caf&eacute; &amp; &#169; &lt;b&gt; AT&T;", 0, 0,
     L"caf\u00E9 & \u00A9 <b> AT&T;", 0},
    {"HTML of a selection ends with a break", C::UtlHtmlToPlain, L"[x\r\ny]", 1, 4, L"[x y \r\n]", 7},
    {"URL encoding", C::UtlEncodeURLformat, L"a b&c\r\n\u00E9\u20AC", 0, 0, L"a%20b%26c\r\n%E9%20AC", 19},
    {"URL decoding", C::UtlDecodeURLformat, L"a+b%20c\r\n100%\r\n%zz", 0, 0, L"a b c\r\n100%\r\n%zz", 16},
    // Each line of the text is decoded once: a decoded break does not start a
    // line of its own that would be decoded again, and no line is skipped.
    {"URL decoding takes the lines once", C::UtlDecodeURLformat, L"%2541%0D%0Ax\r\nmid\r\nlast%21", 0, 0,
     L"%41\r\nx\r\nmid\r\nlast!", 18},
};

class ToolCaseTest : public ToolsTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolCaseTest, ReplacesOnceAndLeavesTheCaretAndMarks) {
  const ToolCase& c = GetParam();
  Put(c.text, c.selStart, c.selLength);
  // Makes sure there is something to undo beforehand; otherwise the check after the click would
  // hold even if the tool left the history alone.
  ASSERT_TRUE(CanUndo());
  Click(c.command);
  EXPECT_EQ(Text(), c.expected);
  EXPECT_EQ(Sel(), std::make_pair(c.caret, 0));
  EXPECT_TRUE(Modified());
  EXPECT_TRUE(SaveEnabled()) << "the modified mark is shown";
  EXPECT_FALSE(CanUndo()) << "a tool's edit and the edits before it cannot be undone";
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolCaseTest, ::testing::ValuesIn(kToolCases), LabelName{});

// The input has no final break and the result has one, so the five lines take 4 + 5 * 2 = 14 units
// and the caret stands at 14.
TEST_F(ToolsTest, SortOfTheWholeTextEndsWithABreakAndTheCaretAtTheEnd) {
  Put(L"b\r\nA\r\na\r\n\r\nc");
  Click(C::UtlSortlines);
  const std::wstring text = Text();
  // The order of "A" and "a" is left open, so both are accepted. The empty line sorts first.
  EXPECT_TRUE(text == L"\r\nA\r\na\r\nb\r\nc\r\n" || text == L"\r\na\r\nA\r\nb\r\nc\r\n") << text.size();
  EXPECT_EQ(Sel(), std::make_pair(static_cast<int>(text.size()), 0));
  EXPECT_TRUE(Modified());
  EXPECT_FALSE(CanUndo());
}

// By code units the order would be E, d, f and then the accented letter. The ten selected units
// are the whole text, but as a selection they get no final break, unlike a sort with nothing
// selected.
TEST_F(ToolsTest, SortFollowsTheUsersCollationNotCodeUnits) {
  // In code units "\u00E9" comes after every ASCII letter; the user's collation puts it beside "e".
  Put(L"f\r\n\u00E9\r\nd\r\nE", 0, 10);
  Click(C::UtlSortlines);
  EXPECT_EQ(Text(), L"d\r\nE\r\n\u00E9\r\nf");
  EXPECT_EQ(Sel(), std::make_pair(10, 0));
}

// The first line ends in a full stop, so there is nothing to join. This tool compares before it
// replaces, and so the undo history survives.
TEST_F(ToolsTest, AWholeTextFrameThatChangesNothingLeavesTheDocumentAlone) {
  Put(L"one.\r\ntwo");
  Click(C::UtlTextFormatter);
  EXPECT_EQ(Text(), L"one.\r\ntwo");
  EXPECT_FALSE(Modified());
  EXPECT_TRUE(CanUndo());
}

// Here the text is put back even if it is equal, so the mark is set and the caret moves to the
// end, 3 + 2 + 1 = 6.
TEST_F(ToolsTest, TheLineFrameMarksTheDocumentEvenWhenNoCharacterChanged) {
  Put(L"ABC\r\nD");
  Click(C::UtlUpperCase);
  EXPECT_EQ(Text(), L"ABC\r\nD");
  EXPECT_TRUE(Modified());
  EXPECT_EQ(Sel(), std::make_pair(6, 0));
}

TEST_F(ToolsTest, ABadCharacterReferenceIsReportedAndTheTextStays) {
  // The bad reference lies inside the selection, so it is met while the selected part is being
  // converted.
  Put(L"<b>x &#0; y</b>\r\nmore", 3, 9);
  Click(C::UtlHtmlToPlain);
  // The message arrives as a plain error and not as a question with a title, so it is looked for
  // in errors.
  EXPECT_EQ(dialogs_.errors, std::vector<std::wstring>{L"&#0; is not a valid XmlCharRef value."});
  EXPECT_EQ(Text(), L"<b>x &#0; y</b>\r\nmore");
  // The selection is still there, so the conversion failed before the editor was touched.
  EXPECT_EQ(Sel(), std::make_pair(3, 9));
  EXPECT_FALSE(Modified());
  EXPECT_TRUE(CanUndo());
}

// Click itself asserts that the item is enabled, which is the "offered" part. Encoding from a file
// is not in the list, because it takes its input from disk and has work to do on an empty document
// too.
TEST_F(ToolsTest, EveryTextToolIsOfferedOnAnEmptyDocumentAndDoesNothingThere) {
  Put(L"");
  for (Command command : {C::UtlTrimLeft, C::UtlTrimRight, C::UtlClearBlank, C::UtlUpperCase, C::UtlLowerCase,
                          C::UtlNameCase, C::UtlTextFormatter, C::UtlHtmlToPlain, C::UtlConvertTab2Spc,
                          C::UtlConvertSpc2Tab, C::UtlSortlines, C::UtlUTF8encode, C::UtlUTF8decode,
                          C::UtlEncodeB64fromkelp, C::UtlDecodeB64tokelp, C::UtlDecodeB64tofile,
                          C::UtlEncodeURLformat, C::UtlDecodeURLformat}) {
    // All the commands share this loop and one document, so the trace tells which of them failed.
    SCOPED_TRACE(static_cast<int>(command));
    Click(command);
    EXPECT_EQ(Text(), L"");
    EXPECT_FALSE(Modified());
  }
  EXPECT_TRUE(dialogs_.asked.empty());
  // Decoding to a file gives up before it asks for a target, as there is nothing to write.
  EXPECT_TRUE(dialogs_.saveRequests.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(ToolsTest, TheFileItemsOfTheMenuFollowTheFileNameAndTheToolsDoNot) {
  Put(L"text");
  PopupMenu& menu = form().Menus().UtilsPopup();
  // The items' enabled states are brought up to date when the menu opens, so this has to run
  // before they are read.
  menu.onPopup();
  // Put fills the editor without opening a file, so the document has no name and there is no file
  // to delete.
  EXPECT_FALSE(menu.Find(C::UtlDeletefile)->enabled);
  EXPECT_TRUE(menu.Find(C::UtlEncodeB64fromfile)->enabled);
  EXPECT_TRUE(menu.Find(C::UtlSortlines)->enabled);
}

}  // namespace
}  // namespace kelp::testing
