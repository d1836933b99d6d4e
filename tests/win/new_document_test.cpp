// The New command and files dropped from the shell: when they ask about
// unsaved changes, what each answer keeps, and what the new document inherits.
#include <shlobj.h>

#include <cstring>

#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

class NewDocumentTest : public MainFormTest {
 protected:
  // Text typed into an unnamed document: Save would have to ask for a name.
  void StartTyped(const std::wstring& text) {
    Start();
    Type(text);
  }
  void Type(const std::wstring& text) {
    form().Memo().ReplaceSel(text);
    form().Memo().SetModified(true);
    form().UpdateTextInfo();
  }
  bool NewEnabled() { return form().Bars().LeftToolBar().Enabled(form().Bars().LeftToolBar().Button(Command::NewBt)); }
};

// The answer to the save-changes question; kResultYes comes with a cancelled save dialog.
struct AnswerCase {
  const char* label;
  int answer;
  bool textKept;
};

const AnswerCase kAnswerCases[] = {
    {"cancel", kResultCancel, true},
    {"no", kResultNo, false},
    {"no dialog", kResultNone, false},
    // Yes means the text is kept: a save that does not happen keeps the document.
    {"yes with the save cancelled", kResultYes, true},
};

std::string CaseName(const char* label) {
  std::string name;
  for (char ch : std::string(label)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

class NewAnswerTest : public NewDocumentTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(NewAnswerTest, ModifiedTextIsKeptOrDropped) {
  StartTyped(L"draft");
  dialogs_.answers.push_back(GetParam().answer);
  form().Doc().NewBtClick();
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  const AskedQuestion& q = dialogs_.asked[0];
  EXPECT_EQ(q.title, L"Save Changes");
  EXPECT_EQ(q.instruction, L"The document was not saved");
  EXPECT_EQ(q.content,
            L"Would you like to save your changes?  Click No only if you wish to abandon any changes to your "
            L"document.");
  EXPECT_EQ(q.icon, kIconQuestion);
  EXPECT_EQ(q.buttons, kButtonYes | kButtonNo | kButtonCancel);
  if (GetParam().textKept) {
    EXPECT_EQ(form().Memo().Text(), L"draft");
    EXPECT_TRUE(form().Memo().Modified());
  } else {
    EXPECT_TRUE(form().Memo().Empty());
    EXPECT_FALSE(form().Memo().Modified());
    EXPECT_FALSE(NewEnabled());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, NewAnswerTest, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return CaseName(info.param.label); });

TEST_F(NewDocumentTest, NewDocumentKeepsTheFormatAndDropsTheName) {
  std::wstring path = WriteFile(L"doc.txt", std::string("\xFF\xFE" "a\0\n\0", 6));
  Start({path});
  form().Doc().NewBtClick();
  EXPECT_TRUE(dialogs_.asked.empty());  // not modified
  EXPECT_TRUE(form().Memo().Empty());
  EXPECT_TRUE(form().Doc().FileName().empty());
  EXPECT_EQ(form().PanelText(3), L"File: <no name> (UTF-16LE+BOM Uni)");
  EXPECT_EQ(form().PanelText(1), L"Total lines: 0");
}

TEST_F(NewDocumentTest, NothingHappensWhileTheEditorIsEmpty) {
  Start();
  EXPECT_FALSE(NewEnabled());
  form().Memo().SetModified(true);
  form().Doc().NewBtClick();
  EXPECT_TRUE(dialogs_.asked.empty());
}

TEST_F(NewDocumentTest, ModifiedButEmptyTextStillAsks) {
  StartTyped(L"x");
  ASSERT_TRUE(NewEnabled());
  // Emptied without a change notice (a multi-line edit control sends none for
  // WM_SETTEXT): the command is still offered until the next refresh.
  form().Memo().SetText(L"");
  form().Memo().SetModified(true);
  ASSERT_TRUE(NewEnabled());
  ASSERT_TRUE(form().Shown(Command::NewBt).enabled);
  form().Doc().NewBtClick();
  EXPECT_EQ(dialogs_.asked.size(), 1u);
}

// A drop as the shell hands it over: DROPFILES, then the paths, each ended by
// a NUL, and one more NUL. The window releases it.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  std::wstring list;
  for (const std::wstring& path : paths) list += path + L'\0';
  list += L'\0';
  const std::size_t listBytes = list.size() * sizeof(wchar_t);
  HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + listBytes);
  auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), listBytes);
  ::GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

class DropTest : public NewDocumentTest {
 protected:
  void Drop(const std::vector<std::wstring>& paths) { form().Doc().FormDropFiles(MakeDrop(paths)); }
};

TEST_F(DropTest, OnlyTheFirstFileIsOpened) {
  std::wstring first = WriteFile(L"first.txt", "one");
  std::wstring second = WriteFile(L"second.txt", "two");
  Start();
  Drop({first, second});
  EXPECT_EQ(form().Memo().Text(), L"one");
  EXPECT_EQ(form().Doc().FileName(), first);
  EXPECT_NE(form().PanelText(3).find(L"\"first.txt\""), std::wstring::npos);
}

TEST_F(DropTest, FolderOrMissingFileChangesNothing) {
  std::wstring kept = WriteFile(L"kept.txt", "kept");
  Start({kept});
  Drop({folder_.wstring()});
  Drop({PathIn(L"gone.txt")});
  Drop({});
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_EQ(form().Memo().Text(), L"kept");
  EXPECT_EQ(form().Doc().FileName(), kept);
}

class DropAnswerTest : public DropTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DropAnswerTest, ModifiedTextIsAskedAbout) {
  std::wstring dropped = WriteFile(L"dropped.txt", "dropped");
  StartTyped(L"draft");
  dialogs_.answers.push_back(GetParam().answer);
  Drop({dropped});
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, L"Save Changes");
  EXPECT_EQ(form().Memo().Text(), GetParam().textKept ? L"draft" : L"dropped");
  EXPECT_EQ(form().Doc().FileName(), GetParam().textKept ? L"" : dropped);
}

INSTANTIATE_TEST_SUITE_P(Answers, DropAnswerTest, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return CaseName(info.param.label); });

TEST_F(DropTest, ModifiedButEmptyTextIsReplacedWithoutAQuestion) {
  std::wstring dropped = WriteFile(L"dropped.txt", "dropped");
  Start();
  form().Memo().SetModified(true);
  Drop({dropped});
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_EQ(form().Memo().Text(), L"dropped");
}

}  // namespace
}  // namespace kelp::testing
