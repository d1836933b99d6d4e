// The Tools menu as a person uses it: opened from its tool button, the way
// through its sub-menus chosen with the arrow keys, the result read from the
// editor, messages and file dialogs answered.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/temporary_folder.h"
#include "tests/e2e/tool_buttons.h"

namespace kelp::e2e {
namespace {

// Places in the Tools menu: the top level, then each sub-menu.
constexpr std::initializer_list<int> kTrimLeft = {0, 0};
constexpr std::initializer_list<int> kTextFormatter = {0, 6};
constexpr std::initializer_list<int> kHtmlToPlain = {0, 7};
constexpr std::initializer_list<int> kSortLines = {0, 10};
// Each number is a zero-based place at its level. Choose turns {1, 2, 0} into Down twice, Right,
// Down twice, Right, Return.
constexpr std::initializer_list<int> kB64FromFile = {1, 2, 0};
constexpr std::initializer_list<int> kB64FromKelp = {1, 2, 1};
constexpr std::initializer_list<int> kB64ToFile = {1, 2, 2};
constexpr std::initializer_list<int> kB64ToKelp = {1, 2, 3};
constexpr std::initializer_list<int> kUrlEncode = {1, 3};
constexpr std::initializer_list<int> kUrlDecode = {1, 4};

// Each test gets a fresh fixture, and so a fresh folder. The KelpDriver is a local of the test
// body and is destroyed before the fixture removes the folder.
class ToolsEndToEnd : public ::testing::Test {
 protected:
  std::wstring WriteFile(const std::wstring& name, const std::string& bytes) {
    return temporary_.Write(name, bytes).wstring();
  }
  static std::string ReadFile(const std::wstring& path) { return TemporaryFolder::Read(path); }

  // Opens the Tools menu and chooses the item at `place` with the keyboard.
  static void Choose(KelpDriver& kelp, std::initializer_list<int> place) {
    kelp.ClickToolButton(kToolsButton);
    // Keys pressed before the menu is up would miss it. A failed ASSERT leaves only this helper,
    // so the test itself goes on to its next check.
    ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.FindPopupMenu() != nullptr; }, "the Tools menu"));
    auto level = place.begin();
    // The first Down lights the first item; in a sub-menu Right opens it on its first item.
    for (int i = 0; i <= *level; ++i) kelp.PressKeys({VK_DOWN});
    for (++level; level != place.end(); ++level) {
      kelp.PressKeys({VK_RIGHT});
      for (int i = 0; i < *level; ++i) kelp.PressKeys({VK_DOWN});
    }
    kelp.PressKeys({VK_RETURN});
    // A closed menu does not mean that the command has finished, so callers wait for the text,
    // dialog or file it produces.
    ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.FindPopupMenu() == nullptr; }, "the menu closed"));
  }

  static bool ShowsText(KelpDriver& kelp, const std::wstring& text) {
    return kelp.WaitUntil([&] { return kelp.EditorText() == text; }, "the text the tool makes");
  }

  // Types the path into the system's file dialog and presses its OK button.
  static void AnswerFileDialog(KelpDriver& kelp, const std::wstring& path) {
    // The path passed in is a full one, so the folder the dialog happens to show does not matter.
    const HWND dialog = kelp.WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    HWND nameBox = nullptr;
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM found) {
          // A longer class name is cut to 15 characters, which still cannot equal "Edit".
          wchar_t name[16] = {};
          ::GetClassNameW(child, name, 16);
          if (std::wstring(name) != L"Edit" || !::IsWindowVisible(child)) return TRUE;
          *reinterpret_cast<HWND*>(found) = child;
          // FALSE ends the enumeration, so the first visible edit box wins. EnumChildWindows also
          // visits nested children, so the box need not be a direct child.
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&nameBox));
    ASSERT_NE(nameBox, nullptr) << "the dialog's file name box";
    ::SendMessageW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    kelp.PressDialogButton(dialog, IDOK);
  }

  // Must stay above folder_, which is bound to the path inside it; members are initialised in the
  // order of their declaration.
  TemporaryFolder temporary_{L"tools"};
  const std::filesystem::path& folder_ = temporary_.Path();
};

TEST_F(ToolsEndToEnd, TrimOfASelectionEndingInABreakSortAndTheFormatter) {
  KelpDriver kelp({WriteFile(L"lines.txt", "  b\r\n\t a\r\nc\r\n")});
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(ShowsText(kelp, L"  b\r\n\t a\r\nc\r\n"));
  // Offset 10 is just before "c": five characters for "  b" and its break, five for the tab,
  // space, "a" and theirs.
  kelp.SelectInEditor(0, 10);
  Choose(kelp, kTrimLeft);
  // The selection's final break is lost: "c" now continues the last trimmed line.
  EXPECT_TRUE(ShowsText(kelp, L"b\r\nac\r\n"));
  // The caret stands after the replaced part, "b", a break and "a", which is four characters.
  EXPECT_EQ(kelp.EditorSelection(), std::make_pair(4, 4));
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonEnabled(kSaveButton); }, "the document modified"));

  // An empty selection makes the sort take the whole text; the caret then ends behind all seven
  // characters.
  kelp.SelectInEditor(0, 0);
  Choose(kelp, kSortLines);
  EXPECT_TRUE(ShowsText(kelp, L"ac\r\nb\r\n"));
  EXPECT_EQ(kelp.EditorSelection(), std::make_pair(7, 7));

  Choose(kelp, kTextFormatter);
  // Each line break becomes one space, the last one too, hence the space at the end.
  EXPECT_TRUE(ShowsText(kelp, L"ac b "));
  EXPECT_EQ(kelp.EditorSelection(), std::make_pair(0, 0));
  kelp.Screenshot();
  EXPECT_TRUE(kelp.Close());
}

TEST_F(ToolsEndToEnd, HtmlWithEntitiesAndABadReferenceThatLeavesTheTextAlone) {
  KelpDriver kelp({WriteFile(L"page.html", "<p>caf&eacute; &amp; <b>tea</b></p>")});
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(ShowsText(kelp, L"<p>caf&eacute; &amp; <b>tea</b></p>"));
  Choose(kelp, kHtmlToPlain);
  EXPECT_TRUE(ShowsText(kelp, L"\r\ncaf\u00E9 & tea"));

  kelp.SelectInEditor(0, 0);
  // D800 is half of a surrogate pair and no character by itself, so XML does not allow the
  // reference.
  kelp.TypeText(L"&#xD800;");
  const std::wstring before = kelp.EditorText();
  Choose(kelp, kHtmlToPlain);
  const DialogTexts report = kelp.AnswerDialog(IDOK);
  EXPECT_EQ(report.title, L"Kelp text editor");
  EXPECT_NE(report.Joined().find(L"&#xD800; is not a valid XmlCharRef value."), std::wstring::npos)
      << "the error report";
  EXPECT_EQ(kelp.EditorText(), before);
  EXPECT_TRUE(kelp.Close());
}

TEST_F(ToolsEndToEnd, Base64OfASelectionAndOfTheWholeTextInAsciiAndInUnicode) {
  struct Encoded {
    const char* file;  // a UTF-8 file with its byte-order mark opens as Unicode
    const wchar_t* whole;
  };
  // Both files show "AB-", but ASCII encodes the bytes 41 42 2D and Unicode the UTF-16 bytes 41 00
  // 42 00 2D 00, without the mark. The literal is split after \xBF because the hex escape would
  // otherwise swallow the "A" and "B" that follow.
  for (const Encoded& c : {Encoded{"AB-", L"QUIt"}, Encoded{"\xEF\xBB\xBF" "AB-", L"QQBCAC0A"}}) {
    SCOPED_TRACE(c.file);
    KelpDriver kelp({WriteFile(L"b64.txt", c.file)});
    ASSERT_TRUE(kelp.Started());
    ASSERT_TRUE(ShowsText(kelp, L"AB-"));
    Choose(kelp, kB64FromKelp);
    EXPECT_TRUE(ShowsText(kelp, c.whole));
    Choose(kelp, kB64ToKelp);
    EXPECT_TRUE(ShowsText(kelp, L"AB-"));

    // Selects "B-" and leaves the "A" outside, to show that only the selection is replaced.
    kelp.SelectInEditor(1, 3);
    Choose(kelp, kB64FromKelp);
    const std::wstring selectionEncoded = kelp.EditorText();
    EXPECT_EQ(selectionEncoded.substr(0, 1), L"A");
    EXPECT_NE(selectionEncoded, L"AB-");
    // The leading "A" must stay out of the selection: it is itself a Base64 digit and would shift
    // every group decoded after it.
    kelp.SelectInEditor(1, static_cast<int>(selectionEncoded.size()));
    Choose(kelp, kB64ToKelp);
    EXPECT_TRUE(ShowsText(kelp, L"AB-"));
    EXPECT_TRUE(kelp.Close());
  }
}

TEST_F(ToolsEndToEnd, UrlEncodingThenDecodingGivesTheTextBackAndADecodedNulIsRefused) {
  KelpDriver kelp({WriteFile(L"url.txt", "a b&c\r\n%2541%0D%0Ax\r\nlast")});
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(ShowsText(kelp, L"a b&c\r\n%2541%0D%0Ax\r\nlast"));
  Choose(kelp, kUrlEncode);
  // The percent signs are encoded as well, so %2541 becomes %252541, while the real line breaks
  // stay as they are.
  EXPECT_TRUE(ShowsText(kelp, L"a%20b%26c\r\n%252541%250D%250Ax\r\nlast"));
  Choose(kelp, kUrlDecode);
  EXPECT_TRUE(ShowsText(kelp, L"a b&c\r\n%2541%0D%0Ax\r\nlast"));
  // Each line decoded once, none skipped.
  Choose(kelp, kUrlDecode);
  // One pass turns %2541 into %41 and does not go on to "A". The decoded %0D%0A adds a line in
  // mid-text, and "last" must still come through whole.
  EXPECT_TRUE(ShowsText(kelp, L"a b&c\r\n%41\r\nx\r\nlast"));

  kelp.SelectInEditor(0, 0);
  kelp.TypeText(L"%00");
  const std::wstring before = kelp.EditorText();
  Choose(kelp, kUrlDecode);
  const DialogTexts refusal = kelp.AnswerDialog(IDOK);
  EXPECT_NE(refusal.Joined().find(L"NUL"), std::wstring::npos) << "the reason";
  // The text still holds %41, which a partial decode would have changed, so equality shows that
  // the refusal came before any replacement.
  EXPECT_EQ(kelp.EditorText(), before);
  EXPECT_TRUE(kelp.Close());
}

TEST_F(ToolsEndToEnd, AFileEncodedIntoANewDocumentAndDecodedBackByteForByte) {
  std::string bytes;
  // Every byte value once, from 255 down to 0. The data opens with FF FE, the UTF-16 byte-order
  // mark, and ends in a zero, so handling it as text would spoil the copy.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(255 - b);
  const std::wstring source = WriteFile(L"data.bin", bytes);
  const std::wstring copy = (folder_ / L"copy.bin").wstring();
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  // Unsaved text is what brings up the save question when the encoded file is about to replace it.
  kelp.TypeText(L"keep me");
  ASSERT_TRUE(ShowsText(kelp, L"keep me"));

  // Yes, with the save cancelled, keeps the text.
  Choose(kelp, kB64FromFile);
  AnswerFileDialog(kelp, source);
  const DialogTexts question = kelp.AnswerDialog(IDYES);
  EXPECT_NE(question.Joined().find(L"The document was not saved"), std::wstring::npos) << "the save question";
  // The new document has no file name yet, so Yes leads to a save dialog, and cancelling that must
  // also call off the replacement.
  const HWND saveAs = kelp.WaitForDialog();
  ASSERT_NE(saveAs, nullptr);
  kelp.PressDialogButton(saveAs, IDCANCEL);
  ::Sleep(1000);
  // Nothing signals that a load did not happen, so the pause above gives a wrong one time to show.
  EXPECT_EQ(kelp.EditorText(), L"keep me");
  EXPECT_EQ(kelp.FindDialog(), nullptr);

  // No lets it go.
  Choose(kelp, kB64FromFile);
  AnswerFileDialog(kelp, source);
  kelp.AnswerDialog(IDNO);
  // 256 bytes make 86 groups of three, the last one padded, and 86 times 4 is 344 characters, with
  // no line breaks among them.
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText().size() == 344; }, "the file's Base64 text"));

  Choose(kelp, kB64ToFile);
  AnswerFileDialog(kelp, copy);
  // The program writes the file in its own process, so the full size is awaited before the bytes
  // are compared.
  EXPECT_TRUE(kelp.WaitUntil([&] { return ReadFile(copy).size() == bytes.size(); }, "the decoded file"));
  EXPECT_EQ(ReadFile(copy), bytes);
  EXPECT_TRUE(kelp.Close());
}

}  // namespace
}  // namespace kelp::e2e
