/*
 * Keeps the state behind a system find or replace dialog and turns its notifications into
 * requests. The FINDREPLACEW structure points into this object's own text buffers, so texts and
 * options survive from one opening to the next. Setters write to that state first and then to the
 * window, if one is open. Take decodes a notification and refreshes the texts from the window
 * before a search or replacement is reported.
 */
#include "app/dialogs/find_dialog.h"

#include <dlgs.h>

#include <algorithm>

namespace kelp {
namespace {

// Keeps at most N - 1 characters and ends them with a NUL: with 256 places, a text of 300 is cut
// to its first 255.
template <std::size_t N>
void CopyCut(std::array<wchar_t, N>& buffer, std::wstring_view text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.data(), length, buffer.data());
  buffer[length] = L'\0';
}

}  // namespace

FindDialog::FindDialog(Kind kind) : kind_(kind) {
  data_.lStructSize = sizeof data_;
  // Searches run downwards only: the direction cannot be changed.
  data_.Flags = FR_DOWN | FR_NOUPDOWN;
  data_.lpstrFindWhat = findText_.data();
  data_.wFindWhatLen = static_cast<WORD>(findText_.size());
  if (kind == Kind::Replace) {
    data_.lpstrReplaceWith = replaceText_.data();
    data_.wReplaceWithLen = static_cast<WORD>(replaceText_.size());
  }
}

void FindDialog::SetFindText(std::wstring_view text) {
  CopyCut(findText_, text);
  if (window_) ::SetDlgItemTextW(window_, edt1, findText_.data());
}

void FindDialog::SetReplaceText(std::wstring_view text) {
  CopyCut(replaceText_, text);
  if (window_ && kind_ == Kind::Replace) ::SetDlgItemTextW(window_, edt2, replaceText_.data());
}

SearchOptions FindDialog::Options() const {
  return {.matchCase = (data_.Flags & FR_MATCHCASE) != 0, .wholeWord = (data_.Flags & FR_WHOLEWORD) != 0};
}

void FindDialog::SetOptions(SearchOptions options) {
  // Both bits are cleared first, so an option that is now false does not linger.
  data_.Flags &= ~static_cast<DWORD>(FR_MATCHCASE | FR_WHOLEWORD);
  if (options.matchCase) data_.Flags |= FR_MATCHCASE;
  if (options.wholeWord) data_.Flags |= FR_WHOLEWORD;
  if (window_) {
    ::CheckDlgButton(window_, chx1, options.wholeWord ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(window_, chx2, options.matchCase ? BST_CHECKED : BST_UNCHECKED);
  }
}

void FindDialog::Opened(HWND window) {
  open_ = true;
  window_ = window;
}

void FindDialog::Closed() {
  open_ = false;
  window_ = nullptr;
  // A leftover FR_DIALOGTERM would make Take report Closed for the first button pressed after
  // reopening.
  data_.Flags &= ~static_cast<DWORD>(FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM);
}

FindDialog::Request FindDialog::Take(LPARAM notification) {
  // Find and replace dialogs share one registered message; the structure's address tells whose
  // notification it is.
  if (reinterpret_cast<const FINDREPLACEW*>(notification) != &data_) return Request::None;
  if (data_.Flags & FR_DIALOGTERM) return Request::Closed;
  Request request = Request::None;
  if (data_.Flags & FR_FINDNEXT) request = Request::FindNext;
  else if (data_.Flags & FR_REPLACEALL) request = Request::ReplaceAll;
  else if (data_.Flags & FR_REPLACE) request = Request::Replace;
  if (request != Request::None) ReadTypedTexts();
  return request;
}

void FindDialog::ReadTypedTexts() {
  if (!window_) return;
  ::GetDlgItemTextW(window_, edt1, findText_.data(), static_cast<int>(findText_.size()));
  if (kind_ == Kind::Replace)
    ::GetDlgItemTextW(window_, edt2, replaceText_.data(), static_cast<int>(replaceText_.size()));
}

UINT FindDialog::Message() {
  static const UINT message = ::RegisterWindowMessageW(FINDMSGSTRINGW);
  return message;
}

}  // namespace kelp
