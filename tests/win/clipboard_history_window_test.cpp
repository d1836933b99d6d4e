// The editor's multiple clipboard over the real clipboard: copies from other
// programs, pastes newest first, the viewer chain, the lock and the marks that
// keep secrets out of the history.
#include <thread>

#include "tests/win/clipboard_fixture.h"

namespace kelp::testing {
namespace {

using Texts = std::vector<std::wstring>;

// One row drives one run of the paste test: the copies are made in order, then one paste is done
// for each entry of `pastes`. The history expected after a paste has no column of its own; the
// test derives it from `history` by dropping entries from the front. `pastes` may be longer than
// `history`: once the history is used up, further pastes repeat the text still on the clipboard.
struct PasteOrderCase {
  const char* label;
  int depth;
  Texts copies;
  Texts history;  // after the copies, newest first
  Texts pastes;   // what successive pastes insert
};

// Trace of the first row: the copies A, B, C give the history C, B, A. The first paste inserts C
// and leaves B, A; the second inserts B and leaves A; the third inserts A and leaves nothing; the
// fourth finds A still on the clipboard and inserts it again. The second row shows that equal
// texts are not merged, the last that pasting works from the clipboard alone.
const PasteOrderCase kPasteOrderCases[] = {
    {"newest first", 10, {L"A", L"B", L"C"}, {L"C", L"B", L"A"}, {L"C", L"B", L"A", L"A"}},
    {"same text twice", 10, {L"A", L"A"}, {L"A", L"A"}, {L"A", L"A", L"A"}},
    {"depth drops oldest", 2, {L"A", L"B", L"C"}, {L"C", L"B"}, {L"C", L"B", L"B"}},
    {"eleventh copy at depth ten", 10,
     {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10", L"11"},
     {L"11", L"10", L"9", L"8", L"7", L"6", L"5", L"4", L"3", L"2"},
     {L"11", L"10", L"9"}},
    {"depth zero keeps nothing", 0, {L"A", L"B"}, {}, {L"B", L"B"}},
};

class PasteOrderTest : public ClipboardTest, public ::testing::WithParamInterface<PasteOrderCase> {};

TEST_P(PasteOrderTest, PastesGiveCopiesBackNewestFirstWithoutTakingStagedEntriesIn) {
  const PasteOrderCase& c = GetParam();
  StartClean();
  // Set before the first copy, so that the limit already holds while the copies arrive.
  form().Clipboard().SetMultiClpDepth(c.depth);
  for (const auto& text : c.copies) CopyElsewhere(text);
  EXPECT_EQ(History(), c.history);
  for (std::size_t i = 0; i < c.pastes.size(); ++i) {
    EXPECT_EQ(PasteAlone(), c.pastes[i]) << "paste " << i;
    // A staged entry is not admitted again: the history only shrinks.
    Texts rest(c.history.begin() + static_cast<std::ptrdiff_t>(std::min(i + 1, c.history.size())), c.history.end());
    // The clamp in the line above keeps the iterator inside the vector. In "depth drops oldest"
    // the third paste has i + 1 = 3 but only 2 entries were expected, so min gives 2 and the rest
    // is empty.
    EXPECT_EQ(History(), rest) << "after paste " << i;
  }
}

// GoogleTest accepts only letters, digits and underscores in these names, so "newest first"
// becomes newest_first. Labels must stay distinct after that replacement.
INSTANTIATE_TEST_SUITE_P(Copies, PasteOrderTest, ::testing::ValuesIn(kPasteOrderCases),
                         [](const auto& info) { return CaseName(info.param.label); });

TEST_F(ClipboardTest, SwitchingOnTakesTheClipboardTextWhichTheFirstPasteUses) {
  StartClean();
  SetHistory(false);
  // Copied while the history is off, so the entry expected below can only come from switching it
  // on.
  CopyElsewhere(L"X");
  SetHistory(true);
  EXPECT_EQ(History(), Texts{L"X"});
  EXPECT_FALSE(form().Clipboard().HasMultiItems());
  EXPECT_EQ(PasteAlone(), L"X");
  // The first paste uses up the entry taken at switch-on; if it stayed, the same X would be
  // offered a second time.
  EXPECT_TRUE(History().empty());
}

TEST_F(ClipboardTest, SwitchingOffAndOnLosesEarlierEntries) {
  StartClean();
  CopyElsewhere(L"A");
  CopyElsewhere(L"B");
  SetHistory(false);
  EXPECT_TRUE(History().empty());
  SetHistory(true);
  // Only B returns, because it is what the clipboard still holds; A existed nowhere but in the
  // discarded history.
  EXPECT_EQ(History(), Texts{L"B"});
  EXPECT_FALSE(form().Clipboard().HasMultiItems());
}

TEST_F(ClipboardTest, PasteOverAPicturePutsTheNewestEntryBack) {
  StartClean();
  CopyElsewhere(L"A");
  CopyElsewhere(L"B");
  // Takes B off the clipboard. Without this step the first paste could read B directly and would
  // not show that the history supplies it.
  CopyPictureElsewhere();
  EXPECT_EQ(History(), (Texts{L"B", L"A"}));
  // Paste has to stay enabled although the clipboard holds no text, since the history can still
  // provide some.
  EXPECT_TRUE(PasteEnabled());
  EXPECT_EQ(PasteAlone(), L"B");
  EXPECT_EQ(PasteAlone(), L"A");
}

TEST_F(ClipboardTest, ClearingEmptiesHistoryAndClipboardAndDisablesPaste) {
  StartClean();
  CopyElsewhere(L"A");
  CopyElsewhere(L"B");
  // Both states are checked as on first, so that finding them off at the end proves the command
  // changed them.
  ASSERT_TRUE(PasteEnabled());
  ASSERT_TRUE(PasteShownInEditorMenu());
  form().Edit().UtlClearclipboardClick();
  Pump();
  EXPECT_TRUE(History().empty());
  EXPECT_FALSE(form().Clipboard().HasMultiItems());
  // Windows derives CF_TEXT from CF_UNICODETEXT, so this one query covers text stored in either
  // format.
  EXPECT_FALSE(::IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(PasteEnabled());
  EXPECT_FALSE(PasteShownInEditorMenu());
}

// The message's wParam names the sender. The window ignores a lock that carries its own clipboard
// window's handle and otherwise skips the next clipboard change, once.
TEST_F(ClipboardTest, LockMessageOfAnotherInstanceSkipsOneChangeOnly) {
  StartClean();
  HWND own = form().Clipboard().ClipboardWindow();
  // Registering the same string gives the same number throughout the session, which is how
  // separate instances agree on the message.
  const UINT lock = ::RegisterWindowMessageW(L"KelpLockClipBrd");
  EXPECT_EQ(lock, form().Clipboard().LockClipBrdMsg());
  ::SendMessageW(own, lock, reinterpret_cast<WPARAM>(own), 0);
  CopyElsewhere(L"A");
  EXPECT_EQ(History(), Texts{L"A"}) << "its own broadcast changes nothing";
  ::SendMessageW(own, lock, reinterpret_cast<WPARAM>(form().Handle()), 0);
  // The main window's handle differs from `own`, so this lock counts. B is the one change it
  // skips; C arrives with the lock used up, which leaves C, A.
  CopyElsewhere(L"B");
  CopyElsewhere(L"C");
  EXPECT_EQ(History(), (Texts{L"C", L"A"}));
}

// A stand-in for the next clipboard viewer: records what reaches it.
class ChainRecorder {
 public:
  struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };

  ChainRecorder() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    // The class outlives the recorder's window. A second recorder in the same process fails to
    // register it again, and window creation then uses the class already there.
    windowClass.lpszClassName = L"KelpTestChainRecorder";
    ::RegisterClassW(&windowClass);
    hwnd_ = ::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              windowClass.hInstance, nullptr);
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~ChainRecorder() { ::DestroyWindow(hwnd_); }

  HWND Handle() const { return hwnd_; }
  // In order of arrival. Tests clear it before the step they look at, because joining the chain
  // can itself deliver a message.
  std::vector<Message> received;

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ChainRecorder*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // `self` is null for messages sent during window creation, as the pointer is stored only
    // afterwards; those go to the default handling. Recorded messages end here and are not passed
    // to a further viewer.
    if (self && (message == WM_DRAWCLIPBOARD || message == WM_CHANGECBCHAIN)) {
      self->received.push_back({message, wParam, lParam});
      return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }

  HWND hwnd_ = nullptr;
};

TEST_F(ClipboardTest, ChainMessagesAreForwardedToTheNextViewerUnlessTheyNameIt) {
  ChainRecorder next;
  // The recorder joins before the main window starts, so the window finds it at the head of the
  // chain and keeps it as its next viewer. `before` is the viewer that the recorder displaced.
  HWND before = ::SetClipboardViewer(next.Handle());
  StartClean();
  HWND memoWindow = form().Clipboard().ClipboardWindow();
  ASSERT_EQ(form().Clipboard().NextInChain(), next.Handle());

  next.received.clear();
  CopyElsewhere(L"A");
  ASSERT_EQ(next.received.size(), 1u);
  EXPECT_EQ(next.received[0].message, static_cast<UINT>(WM_DRAWCLIPBOARD));

  next.received.clear();
  // In WM_CHANGECBCHAIN wParam is the viewer that leaves and lParam its successor. This handle is
  // not the next viewer's, so the message must pass on unaltered; 42 is just a value to recognise.
  HWND other = form().Handle();
  ::SendMessageW(memoWindow, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(other), 42);
  Pump();
  ASSERT_EQ(next.received.size(), 1u);
  EXPECT_EQ(next.received[0].wParam, reinterpret_cast<WPARAM>(other));
  EXPECT_EQ(next.received[0].lParam, 42);

  next.received.clear();
  ::SendMessageW(memoWindow, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(next.Handle()),
                 reinterpret_cast<LPARAM>(before));
  Pump();
  // Here the leaving viewer is the next one itself: the window adopts lParam as its new next and
  // must not forward to a viewer that is going away.
  EXPECT_TRUE(next.received.empty());
  EXPECT_EQ(form().Clipboard().NextInChain(), before);
}

TEST_F(ClipboardTest, LeavingTheChainOnDestroyKeepsLaterViewersNotified) {
  StartClean();
  // Destroys the main window in the middle of the test. The calls that follow are static helpers
  // or plain Windows calls and need no form.
  form_.reset();
  Pump();
  ChainRecorder viewer;
  ::SetClipboardViewer(viewer.Handle());
  // Drops what joining the chain delivered, so that the final check counts only the copy.
  viewer.received.clear();
  CopyElsewhere(L"after");
  EXPECT_FALSE(viewer.received.empty());
  ::ChangeClipboardChain(viewer.Handle(), nullptr);
}

// Another program holds the clipboard open, so staging cannot write it: the
// lock must not stay set and swallow the user's next copy.
TEST_F(ClipboardTest, StagingThatCannotWriteTheClipboardDoesNotSwallowTheNextCopy) {
  StartClean();
  CopyElsewhere(L"A");
  CopyElsewhere(L"B");
  // With a picture on the clipboard the paste has to stage B from the history, which means writing
  // to the clipboard.
  CopyPictureElsewhere();

  HANDLE held = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // The clipboard has to be held from another thread, and closed by that same thread. The event is
  // set even if opening failed, so the test does not wait in vain.
  std::thread holder([&] {
    const bool opened = ::OpenClipboard(nullptr);
    ::SetEvent(held);
    ::WaitForSingleObject(release, 10000);
    if (opened) ::CloseClipboard();
  });
  ::WaitForSingleObject(held, 10000);
  form().Memo().PasteFromClipboard();
  ::SetEvent(release);
  holder.join();
  ::CloseHandle(held);
  ::CloseHandle(release);
  Pump();

  CopyElsewhere(L"N");
  // Must stop the test here, since front() on an empty vector is undefined. A lock left set would
  // skip N and leave an older entry in front.
  ASSERT_FALSE(History().empty());
  EXPECT_EQ(History().front(), L"N");
}

struct MarkCase {
  const char* label;
  ClipboardMark mark;
  bool secret;
};

// The exclude format works by its mere presence, the include format by its value: 0 keeps the copy
// out, 1 lets it in. The last row is the counter-check that a mark alone does not make a copy
// secret.
const MarkCase kMarkCases[] = {
    {"exclude format", ClipboardMark::Exclude, true},
    {"include zero", ClipboardMark::IncludeZero, true},
    {"include one", ClipboardMark::IncludeOne, false},
};

class SecretCopyTest : public ClipboardTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(SecretCopyTest, MarkedCopyStaysOutOfTheHistoryButStillEnablesPaste) {
  StartClean();
  ASSERT_FALSE(PasteEnabled());
  CopyElsewhere(L"s3cret", GetParam().mark);
  // For a secret copy the history is empty, so Paste must take its state from the clipboard text
  // too.
  EXPECT_TRUE(PasteEnabled());
  EXPECT_EQ(History(), GetParam().secret ? Texts{} : Texts{L"s3cret"});
}

TEST_P(SecretCopyTest, PasteInsertsTheSecretAndMovesNeitherHistoryNorClipboard) {
  StartClean();
  CopyElsewhere(L"A");
  CopyElsewhere(L"s3cret", GetParam().mark);
  EXPECT_EQ(PasteAlone(), L"s3cret");
  // An admitted copy is taken off by its paste, which puts the next entry on the clipboard.
  EXPECT_EQ(History(), Texts{L"A"});
  // True with a single entry left, whereas a single entry taken at switch-on gives false: this is
  // not a plain count of the history.
  EXPECT_TRUE(form().Clipboard().HasMultiItems());
  // Both kinds of row end with the history A, so the clipboard tells them apart. A secret was
  // never an entry and stays where it is; an admitted copy was the front entry, and its paste
  // staged A in its place.
  EXPECT_EQ(ClipboardText(), GetParam().secret ? L"s3cret" : L"A");
  EXPECT_EQ(form().Clipboard().ClipboardIsPrivate(), GetParam().secret);
}

TEST_P(SecretCopyTest, SwitchingTheHistoryOnLeavesTheSecretOut) {
  StartClean();
  SetHistory(false);
  CopyElsewhere(L"s3cret", GetParam().mark);
  // Switching on reads the clipboard directly, without a new change notification, so the marks
  // have to be honoured on this path as well.
  SetHistory(true);
  EXPECT_EQ(History(), GetParam().secret ? Texts{} : Texts{L"s3cret"});
}

TEST_P(SecretCopyTest, ClipboardMenuShowsTheSecretMasked) {
  StartClean();
  CopyElsewhere(L"s3cret", GetParam().mark);
  form().Menus().ClipboardPopup().onPopup();
  const auto& items = form().Menus().ClipboardPopup().Items();
  ASSERT_GE(items.size(), 3u);
  // The mask has one bullet per character, six for "s3cret". The copy's text is the third item,
  // hence the size check before it.
  EXPECT_EQ(items[2]->caption, GetParam().secret ? std::wstring(6, L'\u2022') : L"s3cret");
}

INSTANTIATE_TEST_SUITE_P(Marks, SecretCopyTest, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return CaseName(info.param.label); });

}  // namespace
}  // namespace kelp::testing
