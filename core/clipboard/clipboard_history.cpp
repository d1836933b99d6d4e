#include "core/clipboard/clipboard_history.h"

#include <utility>

namespace kelp {

bool ClipboardHistory::SetActiveClp(bool watching) {
  if (watching == activeClp_) return false;
  activeClp_ = watching;
  return !watching;
}

void ClipboardHistory::SetActiveMultiClp(bool on) {
  if (on == activeMultiClp_) return;
  activeMultiClp_ = on;
  hasMultiItems_ = false;
  lock_ = false;
  entries_.clear();
  if (!on || !activeClp_ || clipboard_.IsPrivate()) return;
  if (auto text = clipboard_.Text()) entries_.push_back(std::move(*text));
}

bool ClipboardHistory::OnClipboardChanged() {
  if (!activeClp_) return false;
  if (lock_) {
    lock_ = false;
    return true;
  }
  if (!activeMultiClp_ || clipboard_.IsPrivate()) return true;
  auto text = clipboard_.Text();
  if (!text) return true;
  entries_.insert(entries_.begin(), std::move(*text));
  // One entry only, even when the depth was lowered below the count.
  if (static_cast<long long>(entries_.size()) > depth_) entries_.pop_back();
  hasMultiItems_ = true;
  return true;
}

void ClipboardHistory::OnLockMessage(bool fromSelf) {
  if (!fromSelf) lock_ = true;
}

void ClipboardHistory::BeforePaste() {
  // A secret pastes as it is: neither the history nor the clipboard moves.
  pastingPrivateText_ = activeMultiClp_ && clipboard_.IsPrivate();
  if (pastingPrivateText_ || !activeMultiClp_ || entries_.empty()) return;
  const auto text = clipboard_.Text();
  if (!text || *text != entries_.front()) StageFrontEntry();
}

bool ClipboardHistory::AfterPaste() {
  if (std::exchange(pastingPrivateText_, false) || !activeMultiClp_) return false;
  if (entries_.empty()) {
    hasMultiItems_ = false;
    return false;
  }
  entries_.erase(entries_.begin());
  hasMultiItems_ = !entries_.empty();
  // While locked, the notification of an earlier staging is still on its way;
  // the next paste stages the right entry instead.
  if (hasMultiItems_ && !lock_) StageFrontEntry();
  return true;
}

bool ClipboardHistory::ClipbrdClearAll() {
  entries_.clear();
  hasMultiItems_ = false;
  clipboard_.Clear();
  return true;
}

void ClipboardHistory::StageFrontEntry() {
  lock_ = true;
  // Every other instance must be locked before the clipboard changes; the
  // entry goes on the clipboard even when the broadcast fails.
  clipboard_.BroadcastLock();
  clipboard_.PutText(entries_.front());
}

}  // namespace kelp
