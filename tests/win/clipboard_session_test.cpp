// The one clipboard session of the program, alone and behind the close
// question that offers to empty a clipboard holding a lot of text.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <thread>

#include "platform/text/clipboard_session.h"
#include "tests/win/clipboard_fixture.h"

namespace kelp::testing {
namespace {

// Exercises the clipboard session by itself and then through the main window's close question.
// Text written by a session is read back both by the raw helper of the fixture and by a second
// session, and a second thread shows that an open session keeps others out. The close cases put a
// text of a given length on the clipboard, script an answer and check whether the question
// appeared and what the clipboard holds afterwards. A session gives up the clipboard when it is
// destroyed, so its scope decides when the next step can open it.
class ClipboardSessionTest : public ClipboardTest {};

TEST_F(ClipboardSessionTest, PutTextReadsBackAndEmptyLeavesNothing) {
  StartClean();
  // Holds a line break, an accented letter and a character outside the basic plane, which takes
  // two UTF-16 units. wchar_t has 16 bits on Windows, so copying unit by unit into a wstring keeps
  // the pair intact.
  const std::u16string text = u"line one\r\nline two \u00E9\U0001F600";
  // The temporary session ends with this statement, before ClipboardText opens the clipboard on
  // its own.
  ASSERT_TRUE(ClipboardSession(form().Handle()).PutText(text));
  EXPECT_EQ(ClipboardText(), std::wstring(text.begin(), text.end()));
  {
    ClipboardSession session(form().Handle());
    ASSERT_TRUE(session.IsOpen());
    EXPECT_EQ(session.Text(), text);
    EXPECT_EQ(session.TextLength(), text.size());
    // The block holds the text and its closing NUL.
    EXPECT_GE(session.Bytes(CF_UNICODETEXT).size(), (text.size() + 1) * sizeof(char16_t));
    EXPECT_TRUE(session.Bytes(::RegisterClipboardFormatW(L"KelpTestAbsent")).empty());
  }
  ASSERT_TRUE(ClipboardSession(form().Handle()).Empty());
  ClipboardSession session(form().Handle());
  // No text is reported as nullopt, which an empty string would not tell apart, while the length
  // is simply 0.
  EXPECT_EQ(session.Text(), std::nullopt);
  EXPECT_EQ(session.TextLength(), 0u);
}

TEST_F(ClipboardSessionTest, ASessionHoldsTheClipboardUntilItEnds) {
  StartClean();
  // Opening is per thread: another thread waits a little for it, then gives up.
  const auto openedOnAnotherThread = [] {
    bool opened = false;
    // The session is made and destroyed on the worker thread, and join makes `opened` readable
    // here without a lock.
    std::thread([&opened] { opened = ClipboardSession(nullptr).IsOpen(); }).join();
    return opened;
  };
  {
    ClipboardSession held(form().Handle());
    ASSERT_TRUE(held.IsOpen());
    EXPECT_FALSE(openedOnAnotherThread());
  }
  EXPECT_TRUE(openedOnAnotherThread());
}

struct CloseCase {
  const char* label;
  std::size_t length;  // of the text on the clipboard
  bool asked;
  int answer;
  bool emptied;

  // GoogleTest calls this to print a failing case by its label.
  friend void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.label; }
};

class CloseClipboardTest : public ClipboardTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseClipboardTest, LargeTextIsOfferedForEmptyingOnClose) {
  const CloseCase& c = GetParam();
  StartClean();
  const std::wstring text(c.length, L'x');
  CopyElsewhere(text);
  // Scripted in every row, also where no question is expected; the count below shows whether it
  // was asked for.
  dialogs_.answers.push_back(c.answer);
  // Both answers let the window close; No keeps the text, it does not cancel.
  EXPECT_TRUE(form().FormCloseQuery());
  ASSERT_EQ(dialogs_.asked.size(), c.asked ? 1u : 0u);
  if (c.asked) {
    EXPECT_EQ(dialogs_.asked[0].title, L"Clipboard");
    EXPECT_EQ(dialogs_.asked[0].instruction, L"There are a lot of text in the Windows clipboard");
    EXPECT_EQ(dialogs_.asked[0].content, L"Do you want to clean it before exit?");
  }
  if (c.emptied)
    EXPECT_EQ(ClipboardText(), std::nullopt);
  else
    EXPECT_EQ(ClipboardText(), text);
}

// The limit itself still counts as small: 102400 characters raise no question, 102401 do.
INSTANTIATE_TEST_SUITE_P(Lengths, CloseClipboardTest,
                         ::testing::Values(CloseCase{"small", 100, false, kResultYes, false},
                                           CloseCase{"at_the_limit", 102400, false, kResultYes, false},
                                           CloseCase{"over_the_limit_yes", 102401, true, kResultYes, true},
                                           CloseCase{"over_the_limit_no", 102401, true, kResultNo, false}),
                         LabelName());

}  // namespace
}  // namespace kelp::testing
