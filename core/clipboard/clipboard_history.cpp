#include "core/clipboard/clipboard_history.h"

#include <utility>

namespace kelp {

bool ClipboardHistory::SetWatching(bool watching) {
  if (watching == watching_) return false;
  watching_ = watching;
  return !watching;
}

void ClipboardHistory::SetRecording(bool on) {
  if (on == recording_) return;
  recording_ = on;
  hasCollectedEntries_ = false;
  ignoreNextChange_ = false;
  entries_.clear();
  if (!on || !watching_ || clipboard_.IsPrivate()) return;
  if (auto text = clipboard_.Text()) entries_.push_back(std::move(*text));
}

bool ClipboardHistory::OnClipboardChanged() {
  if (!watching_) return false;
  if (ignoreNextChange_) {
    ignoreNextChange_ = false;
    return true;
  }
  if (!recording_ || clipboard_.IsPrivate()) return true;
  auto text = clipboard_.Text();
  if (!text) return true;
  entries_.insert(entries_.begin(), std::move(*text));
  // One entry only, even when the depth was lowered below the count.
  if (static_cast<long long>(entries_.size()) > depth_) entries_.pop_back();
  hasCollectedEntries_ = true;
  return true;
}

void ClipboardHistory::OnLockMessage(bool fromSelf) {
  if (!fromSelf) ignoreNextChange_ = true;
}

void ClipboardHistory::BeforePaste() {
  // A secret pastes as it is: neither the history nor the clipboard moves.
  pastingPrivateText_ = recording_ && clipboard_.IsPrivate();
  if (pastingPrivateText_ || !recording_ || entries_.empty()) return;
  const auto text = clipboard_.Text();
  if (!text || *text != entries_.front()) StageFrontEntry();
}

bool ClipboardHistory::AfterPaste() {
  if (std::exchange(pastingPrivateText_, false) || !recording_) return false;
  if (entries_.empty()) {
    hasCollectedEntries_ = false;
    return false;
  }
  entries_.erase(entries_.begin());
  hasCollectedEntries_ = !entries_.empty();
  // While locked, the notification of an earlier staging is still on its way;
  // the next paste stages the right entry instead.
  if (hasCollectedEntries_ && !ignoreNextChange_) StageFrontEntry();
  return true;
}

bool ClipboardHistory::ClearAll() {
  entries_.clear();
  hasCollectedEntries_ = false;
  clipboard_.Clear();
  return true;
}

void ClipboardHistory::StageFrontEntry() {
  ignoreNextChange_ = true;
  // Every other instance must be locked before the clipboard changes; the
  // entry goes on the clipboard even when the broadcast fails.
  clipboard_.BroadcastLock();
  clipboard_.PutText(entries_.front());
}

}  // namespace kelp
