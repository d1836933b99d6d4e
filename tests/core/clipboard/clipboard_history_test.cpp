/*
 * Plays one system clipboard shared by several running instances, each with its own
 * ClipboardHistory behind a port. A change only counts up the undelivered notifications, and
 * Deliver hands them to every instance later, so a test can look at the state between a write and
 * its notification. Pasting the newest entry puts the next one on the clipboard, and a lock sent
 * to all instances beforehand keeps that write out of their histories. Tests compare the entries,
 * the log of clipboard writes and the number of events raised.
 */
#include "core/clipboard/clipboard_history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace kelp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The one system clipboard that every running instance watches. A change is
// announced to the watchers later, as the posted viewer notification is.
struct SystemClipboard {
  std::optional<std::u16string> text;
  bool isPrivate = false;
  // Counts changes, not their contents: when a late notification arrives, the watchers read
  // whatever text is there by then.
  int undelivered = 0;
  std::vector<std::string> log;

  void Change(std::optional<std::u16string> newText, bool markedPrivate = false) {
    text = std::move(newText);
    isPrivate = markedPrivate;
    ++undelivered;
  }
};

struct Instance;

class InstancePort final : public ClipboardPort {
 public:
  InstancePort(SystemClipboard& clipboard, std::list<Instance>& instances, const Instance& self)
      : clipboard_(clipboard), instances_(instances), self_(self) {}

  std::optional<std::u16string> Text() const override { return clipboard_.text; }
  bool IsPrivate() const override { return clipboard_.isPrivate; }
  // Defined further down, since its loop needs Instance to be a complete type.
  void BroadcastLock() override;
  void PutText(const std::u16string& text) override {
    // The log copies character by character into narrow text, so it stays readable for the plain
    // ASCII texts used here.
    clipboard_.log.push_back("put " + std::string(text.begin(), text.end()));
    clipboard_.Change(text);
  }
  void Clear() override {
    clipboard_.log.push_back("clear");
    clipboard_.Change(std::nullopt);
  }

 private:
  SystemClipboard& clipboard_;
  std::list<Instance>& instances_;
  const Instance& self_;
};

// One running program: its editor's history, watching with the history on.
struct Instance {
  // The port keeps references to the list and to this very object, and the history one to the
  // port. An Instance must therefore stay where it was built, and port must be declared before
  // history.
  Instance(SystemClipboard& clipboard, std::list<Instance>& instances)
      : port(clipboard, instances, *this), history(port) {}

  InstancePort port;
  ClipboardHistory history;
  int events = 0;  // OnChangeClipBrd raised

  // Takes the result of a history call, which says whether the event is due.
  void Raise(bool raise) { events += raise ? 1 : 0; }
};

void InstancePort::BroadcastLock() {
  clipboard_.log.push_back("broadcast");
  // The message reaches the sender as well, and the flag tells each history whether the message is
  // its own.
  for (auto& instance : instances_) instance.history.OnLockMessage(&instance == &self_);
}

class ClipboardHistoryTest : public ::testing::Test {
 protected:
  Instance& Launch() {
    // A list builds the instance in place and never moves it when others are launched, so the
    // returned reference stays good.
    auto& instance = instances_.emplace_back(clipboard_, instances_);
    instance.history.SetDepth(10);
    instance.Raise(instance.history.SetWatching(true));
    instance.history.SetRecording(true);
    return instance;
  }

  // The pending viewer notifications reach every instance.
  void Deliver() {
    // One round for each pending change, and every instance sees each round.
    for (; clipboard_.undelivered > 0; --clipboard_.undelivered) {
      for (auto& instance : instances_) instance.Raise(instance.history.OnClipboardChanged());
    }
  }

  // Another program puts something on the clipboard.
  void Copy(std::optional<std::u16string> text, bool markedPrivate = false) {
    clipboard_.Change(std::move(text), markedPrivate);
    Deliver();
  }

  void CopyNumbers(int count) {
    for (int i = 1; i <= count; ++i) Copy(Number(i));
  }

  static std::u16string Number(int i) {
    const auto digits = std::to_string(i);
    return {digits.begin(), digits.end()};
  }

  // The editor's paste request: returns what the standard paste inserts.
  std::optional<std::u16string> Paste(Instance& instance) {
    // The order is that of a real paste: the history may first put text on the clipboard, the
    // paste reads it, and only then may the history put the next entry there. Reading after
    // AfterPaste would return the wrong text.
    instance.history.BeforePaste();
    auto inserted = clipboard_.text;
    instance.Raise(instance.history.AfterPaste());
    return inserted;
  }

  SystemClipboard clipboard_;
  std::list<Instance> instances_;
  // Launch uses the clipboard and the list, so this member must be declared after both.
  Instance& editor_ = Launch();
};

// A repeated copy becomes an entry of its own, so two pastes can give it back twice.
TEST_F(ClipboardHistoryTest, AdmitsEveryCopiedTextNewestFirstAlsoWhenRepeated) {
  Copy(u"a");
  Copy(u"b");
  Copy(u"b");
  EXPECT_THAT(editor_.history.Entries(), ElementsAre(u"b", u"b", u"a"));
  EXPECT_TRUE(editor_.history.HasCollectedEntries());
  EXPECT_EQ(editor_.events, 3);
}

TEST_F(ClipboardHistoryTest, AChangeWithoutTextAdmitsNothingButIsReported) {
  Copy(u"a");
  Copy(std::nullopt);
  EXPECT_THAT(editor_.history.Entries(), ElementsAre(u"a"));
  EXPECT_EQ(editor_.events, 2);
}

// An admission drops at most one old entry. At depth 10 with ten entries, "new" pushes out "1".
// With six entries and the depth lowered to 3, again only "1" goes, and six remain instead of
// three.
TEST_F(ClipboardHistoryTest, DepthBoundsTheHistoryOneEntryPerAdmission) {
  struct Case {
    const char* name;
    int depthWhileFilling;
    int copies;
    int depthAtLastCopy;
    std::vector<std::u16string> expected;
  };
  const Case cases[] = {
      {"full at depth ten", 10, 10, 10, {u"new", u"10", u"9", u"8", u"7", u"6", u"5", u"4", u"3", u"2"}},
      {"one below the depth", 10, 8, 10, {u"new", u"8", u"7", u"6", u"5", u"4", u"3", u"2", u"1"}},
      {"lowered below the count", 10, 6, 3, {u"new", u"6", u"5", u"4", u"3", u"2"}},
      {"depth zero keeps nothing", 0, 3, 0, {}},
      {"negative depth keeps nothing", -4, 3, -4, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Copy(std::nullopt);  // so that switching on takes nothing in
    // Switching off empties the history, so each case starts from nothing in the same fixture.
    editor_.history.SetRecording(false);
    editor_.history.SetRecording(true);
    editor_.history.SetDepth(c.depthWhileFilling);
    CopyNumbers(c.copies);
    editor_.history.SetDepth(c.depthAtLastCopy);
    Copy(u"new");
    EXPECT_EQ(editor_.history.Entries(), c.expected);
    // Holds for depth 0 and below as well: a copy counts as collected even when no entry is kept.
    EXPECT_TRUE(editor_.history.HasCollectedEntries());
  }
}

TEST_F(ClipboardHistoryTest, PastesGiveTheCopiesBackNewestFirst) {
  Copy(u"A");
  Copy(u"B");
  const int eventsBefore = editor_.events;

  EXPECT_EQ(Paste(editor_), u"B");
  EXPECT_THAT(editor_.history.Entries(), ElementsAre(u"A"));
  // With B used up, A is already on the clipboard, yet it stays in the history until it is pasted
  // itself.
  EXPECT_EQ(clipboard_.text, u"A");
  EXPECT_TRUE(editor_.history.HasCollectedEntries());
  Deliver();
  EXPECT_THAT(editor_.history.Entries(), ElementsAre(u"A"));

  EXPECT_EQ(Paste(editor_), u"A");
  // No entry is left to follow, so the clipboard keeps A, and the third paste below inserts it
  // once more.
  EXPECT_THAT(editor_.history.Entries(), IsEmpty());
  EXPECT_FALSE(editor_.history.HasCollectedEntries());
  EXPECT_EQ(editor_.events - eventsBefore, 3);  // two pastes and one staged change

  EXPECT_EQ(Paste(editor_), u"A");
  EXPECT_EQ(editor_.events - eventsBefore, 3);  // an empty history raises nothing
}

TEST_F(ClipboardHistoryTest, StagingLocksEveryInstanceBeforeWritingTheClipboard) {
  Copy(u"A");
  Copy(u"B");
  clipboard_.log.clear();
  Paste(editor_);
  // With the order reversed, a watcher could be told of the change before it is locked and would
  // take A in as a new copy.
  EXPECT_THAT(clipboard_.log, ElementsAre("broadcast", "put A"));
  EXPECT_TRUE(editor_.history.IgnoresNextChange());
}

TEST_F(ClipboardHistoryTest, PasteWithoutTextOnTheClipboardInsertsTheNewestEntry) {
  Copy(u"A");
  Copy(u"B");
  Copy(std::nullopt);  // a picture

  // The clipboard has no text to insert, so B is put there before the paste reads it.
  EXPECT_EQ(Paste(editor_), u"B");
  // The notification of that staging is still on its way: A waits.
  EXPECT_THAT(editor_.history.Entries(), ElementsAre(u"A"));
  EXPECT_EQ(clipboard_.text, u"B");
  Deliver();
  EXPECT_THAT(editor_.history.Entries(), ElementsAre(u"A"));

  // A was held back, not lost: this paste inserts it and not B a second time.
  EXPECT_EQ(Paste(editor_), u"A");
  EXPECT_THAT(editor_.history.Entries(), IsEmpty());
}

// The lock covers exactly one change. Both instances pass over the staged A, so the other one
// keeps B and A, and both are open again for C.
TEST_F(ClipboardHistoryTest, AStagedEntryEntersNoInstanceAgain) {
  Instance& other = Launch();
  Copy(u"A");
  Copy(u"B");
  ASSERT_THAT(other.history.Entries(), ElementsAre(u"B", u"A"));
  const int otherEvents = other.events;

  Paste(editor_);
  Deliver();
  EXPECT_THAT(editor_.history.Entries(), ElementsAre(u"A"));
  EXPECT_THAT(other.history.Entries(), ElementsAre(u"B", u"A"));
  EXPECT_FALSE(editor_.history.IgnoresNextChange());
  EXPECT_FALSE(other.history.IgnoresNextChange());
  EXPECT_EQ(other.events, otherEvents + 1);  // the ignored change is still reported

  Copy(u"C");
  EXPECT_THAT(other.history.Entries(), ElementsAre(u"C", u"B", u"A"));
}

TEST_F(ClipboardHistoryTest, OnlyAnotherInstancesLockMessageLocks) {
  // The sender's own message does not lock it.
  editor_.history.OnLockMessage(true);
  EXPECT_FALSE(editor_.history.IgnoresNextChange());
  editor_.history.OnLockMessage(false);
  EXPECT_TRUE(editor_.history.IgnoresNextChange());
  // This copy uses up the lock: A is not admitted, but the next change would be.
  Copy(u"A");
  EXPECT_THAT(editor_.history.Entries(), IsEmpty());
  EXPECT_FALSE(editor_.history.IgnoresNextChange());
}

// Text found on the clipboard at switching on becomes an entry, but does not count as collected,
// since no copy was seen. Its paste uses the entry up and leaves the clipboard as it was.
TEST_F(ClipboardHistoryTest, SwitchingOnTakesInTheClipboardTextForOnePaste) {
  editor_.history.SetRecording(false);
  Copy(u"x");
  editor_.history.SetRecording(true);
  EXPECT_THAT(editor_.history.Entries(), ElementsAre(u"x"));
  EXPECT_FALSE(editor_.history.HasCollectedEntries());

  EXPECT_EQ(Paste(editor_), u"x");
  EXPECT_THAT(editor_.history.Entries(), IsEmpty());
  EXPECT_FALSE(editor_.history.HasCollectedEntries());
  EXPECT_EQ(clipboard_.text, u"x");
}

TEST_F(ClipboardHistoryTest, SwitchingOffAndOnLosesTheEntriesAndTheLock) {
  Copy(u"A");
  Copy(u"B");
  editor_.history.OnLockMessage(false);
  const int events = editor_.events;
  editor_.history.SetRecording(false);
  EXPECT_THAT(editor_.history.Entries(), IsEmpty());
  EXPECT_FALSE(editor_.history.IgnoresNextChange());
  editor_.history.SetRecording(true);
  // B comes back because it is still on the clipboard. A existed in the history alone and is gone.
  EXPECT_THAT(editor_.history.Entries(), ElementsAre(u"B"));
  EXPECT_FALSE(editor_.history.HasCollectedEntries());
  EXPECT_EQ(editor_.events, events);
}

TEST_F(ClipboardHistoryTest, WithTheHistoryOffPastesLeaveTheClipboardAlone) {
  editor_.history.SetRecording(false);
  Copy(u"A");
  const int events = editor_.events;
  EXPECT_EQ(Paste(editor_), u"A");
  EXPECT_THAT(editor_.history.Entries(), IsEmpty());
  // Neither step around the paste wrote, cleared or sent a lock.
  EXPECT_THAT(clipboard_.log, IsEmpty());
  EXPECT_EQ(editor_.events, events);
}

TEST_F(ClipboardHistoryTest, ClearAllEmptiesHistoryAndClipboard) {
  Copy(u"A");
  Copy(u"B");
  const int events = editor_.events;
  // The result is checked here and not passed to Raise, so the one event counted below comes from
  // the delivered notification.
  EXPECT_TRUE(editor_.history.ClearAll());
  EXPECT_THAT(editor_.history.Entries(), IsEmpty());
  EXPECT_FALSE(editor_.history.HasCollectedEntries());
  EXPECT_EQ(clipboard_.text, std::nullopt);
  Deliver();
  EXPECT_THAT(editor_.history.Entries(), IsEmpty());
  EXPECT_EQ(editor_.events, events + 1);  // the clearing's own notification
}

TEST_F(ClipboardHistoryTest, WatchingGovernsAdmissionAndOnlyLeavingIsReported) {
  // Launch passes the result of SetWatching(true) to Raise, so a 0 here shows that joining reports
  // nothing.
  EXPECT_EQ(editor_.events, 0);  // joining and switching the history on at launch
  EXPECT_FALSE(editor_.history.SetWatching(true));  // unchanged
  EXPECT_TRUE(editor_.history.SetWatching(false));
  Copy(u"A");
  EXPECT_THAT(editor_.history.Entries(), IsEmpty());
  // The result of leaving was not passed to Raise, and the copy made afterwards brought no event
  // to an instance that no longer watches.
  EXPECT_EQ(editor_.events, 0);
}

// Text marked by a password manager stays out of the history.
TEST_F(ClipboardHistoryTest, MarkedTextIsReportedButNotAdmitted) {
  Copy(u"A");
  Copy(u"secret", true);
  EXPECT_THAT(editor_.history.Entries(), ElementsAre(u"A"));
  EXPECT_EQ(editor_.events, 2);
}

// While marked text is on the clipboard, a paste inserts it and uses up no entry. Otherwise the
// staged A would replace the marked text, and the second paste would insert something else.
TEST_F(ClipboardHistoryTest, MarkedTextPastesWithoutMovingHistoryOrClipboard) {
  Copy(u"A");
  Copy(u"secret", true);
  const int events = editor_.events;
  clipboard_.log.clear();
  EXPECT_EQ(Paste(editor_), u"secret");
  EXPECT_EQ(Paste(editor_), u"secret");
  EXPECT_THAT(editor_.history.Entries(), ElementsAre(u"A"));
  EXPECT_TRUE(editor_.history.HasCollectedEntries());
  EXPECT_THAT(clipboard_.log, IsEmpty());
  EXPECT_EQ(editor_.events, events);

  Copy(u"B");  // unmarked again: the history works as before
  EXPECT_EQ(Paste(editor_), u"B");
  // B was the newest entry and is used up, so the older A follows it onto the clipboard.
  EXPECT_EQ(clipboard_.text, u"A");
}

// The take-in at switching on obeys the mark just as a copy does, although the text was there
// before.
TEST_F(ClipboardHistoryTest, SwitchingOnLeavesMarkedTextOut) {
  editor_.history.SetRecording(false);
  Copy(u"secret", true);
  editor_.history.SetRecording(true);
  EXPECT_THAT(editor_.history.Entries(), IsEmpty());
}

}  // namespace
}  // namespace kelp
