// The multiple clipboard: every text put on the system clipboard is pushed onto
// a bounded history, and each paste takes the front entry off and puts the next
// one back on the clipboard, so repeated pastes give the copied texts newest
// first. The editor control feeds this machine the clipboard viewer's
// notifications and its paste requests; the clipboard itself is reached only
// through ClipboardPort.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelp {

// The system clipboard, as the editor control sees it.
class ClipboardPort {
 public:
  virtual ~ClipboardPort() = default;
  // nullopt when the clipboard holds no text.
  virtual std::optional<std::u16string> Text() const = 0;
  // The clipboard carries a "keep out of history" mark, as password managers
  // set on what they copy (ExcludeClipboardContentFromMonitorProcessing, or
  // CanIncludeInClipboardHistory holding 0).
  virtual bool IsPrivate() const = 0;
  // Tells every other instance to ignore the next clipboard change.
  virtual void BroadcastLock() = 0;
  virtual void PutText(const std::u16string& text) = 0;
  virtual void Clear() = 0;
};

// Every method that returns bool returns whether OnChangeClipBrd must be raised.
class ClipboardHistory {
 public:
  static constexpr int kDefaultDepth = 5;

  explicit ClipboardHistory(ClipboardPort& clipboard) : clipboard_(clipboard) {}

  // Watching the clipboard (member of the viewer chain). Joining and leaving
  // the chain is the caller's; leaving raises the event.
  bool Watching() const { return watching_; }
  [[nodiscard]] bool SetWatching(bool watching);

  // The history switch. Switching discards the history; switching on takes in
  // the clipboard's text. Never raises the event.
  bool Recording() const { return recording_; }
  void SetRecording(bool on);

  // Newest first; empty while the history is off.
  const std::vector<std::u16string>& Entries() const { return entries_; }
  // Entries taken from the clipboard, or left after a paste, since the last
  // switch or clearing; the clipboard's text taken in at switching on is not one.
  bool HasCollectedEntries() const { return hasCollectedEntries_; }
  // When set, the next clipboard change is not admitted.
  bool IgnoresNextChange() const { return ignoreNextChange_; }

  // The greatest number of entries. Below 1 every admitted entry is dropped at
  // once; lowered below the current count, each admission drops one entry only.
  int Depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }

  // The clipboard has changed (WM_DRAWCLIPBOARD).
  [[nodiscard]] bool OnClipboardChanged();
  // Another instance (or this one, fromSelf) is about to put an entry on the clipboard.
  void OnLockMessage(bool fromSelf);

  // Around the standard paste of the clipboard text into the editor.
  void BeforePaste();
  [[nodiscard]] bool AfterPaste();

  // Empties the history and the system clipboard.
  [[nodiscard]] bool ClearAll();

 private:
  void StageFrontEntry();

  ClipboardPort& clipboard_;
  bool watching_ = false;
  bool recording_ = false;
  bool ignoreNextChange_ = false;
  bool hasCollectedEntries_ = false;
  bool pastingPrivateText_ = false;
  int depth_ = kDefaultDepth;
  std::vector<std::u16string> entries_;
};

}  // namespace kelp
