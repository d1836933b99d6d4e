// Find and replace: the two dialogs stay open beside the window and search
// forward from the end of the selection, never wrapping round. Replace All
// reaches the editor as one replacement, however many hits it makes.
#include <windows.h>

#include <algorithm>
#include <span>

#include "app/main_window/search_session.h"
#include "core/text/search.h"
#include "platform/display/task_dialog.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

// The system's upper-casing, one code unit for one, so positions stay put.
class SystemUpperCase final : public LocaleUpperCase {
 public:
  void ToUpper(std::span<char16_t> text) const override {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    constexpr std::size_t kChunk = 1 << 20;
    for (std::size_t done = 0; done < text.size(); done += kChunk) {
      const std::size_t length = std::min(kChunk, text.size() - done);
      ::CharUpperBuffW(reinterpret_cast<wchar_t*>(text.data() + done), static_cast<DWORD>(length));
    }
  }
};

std::wstring TitleOf(const FindDialog& dialog) {
  return ToWide(dialog.DialogKind() == FindDialog::Kind::Find ? kFindDialogTitle : kReplaceDialogTitle);
}

// The word at the caret, read through a window around it that doubles until
// the word ends inside it: opening Find costs the word, not the whole text.
std::u16string WordAtCaret(const TMemoEx& memo) {
  const std::int64_t caret = memo.SelStart(), length = memo.TextLength();
  // The standard control hands out a range only by copying the whole text: one copy then, not one per doubling.
  if (memo.UsesStandardControl()) return GetCurrentWord(memo.TextU16(), static_cast<std::size_t>(caret));
  for (std::int64_t reach = 128;; reach *= 2) {
    const std::int64_t first = std::max<std::int64_t>(0, caret - reach);
    const std::int64_t last = std::min(length, caret + reach);
    const std::u16string around = memo.TextRangeU16(static_cast<int>(first), static_cast<int>(last - first));
    const WordSpan span = CurrentWordSpan(around, static_cast<std::size_t>(caret - first));
    const bool cutAtStart = span.first == 0 && first > 0;
    const bool cutAtEnd = span.last == around.size() && last < length;
    if (!cutAtStart && !cutAtEnd) return around.substr(span.first, span.last - span.first);
  }
}

}  // namespace

void SearchSession::SearchBtClick() {
  if (!window_.shown(Command::SearchBt).enabled) return;
  if (window_.memo.SelLength() == 0) {
    const std::u16string word = WordAtCaret(window_.memo);
    if (!word.empty()) findDialog_.SetFindText(ToWide(word));
  } else {
    findDialog_.SetFindText(window_.memo.SelText());
  }
  if (window_.dialogs.ShowFindDialog(window_.window(), findDialog_)) FindDialogShow();
}

void SearchSession::SearchAgainBtClick() {
  if (!window_.shown(Command::SearchAgainBt).enabled) return;
  if (findDialog_.FindText().empty()) {
    SearchBtClick();
    return;
  }
  FindDialogFind();
}

void SearchSession::FindDialogShow() { LeastFound_ = false; }

void SearchSession::FindDialogFind() {
  if (ForwardSearch(findDialog_)) LeastFound_ = true;
}

void SearchSession::ReplaceBtClick() {
  if (!window_.shown(Command::ReplaceBt).enabled) return;
  if (window_.dialogs.ShowFindDialog(window_.window(), replaceDialog_)) ReplaceDialogShow();
}

// A hit found before the dialog was closed and opened again is no hit to replace.
void SearchSession::ReplaceDialogShow() {
  LeastFound_ = false;
  Found_ = false;
}

void SearchSession::ReplaceDialogFind() {
  Found_ = false;
  if (std::optional<SearchHit> hit = ForwardSearch(replaceDialog_)) {
    Found_ = true;
    foundHit_ = std::move(*hit);
  }
}

void SearchSession::ReplaceDialogReplace() {
  // Only what Find Next selected is replaced, not a selection the user made since.
  const bool onFoundHit = Found_ && SelectionIsFoundHit();
  if (replaceDialog_.Data().Flags & FR_REPLACEALL) {
    ReplaceAllHits(onFoundHit);
    return;
  }
  if (!onFoundHit) {
    ReplaceDialogFind();
    // Nothing found: the message has been shown, and nothing is replaced.
    if (!Found_) return;
  }
  window_.memo.ReplaceSel(replaceDialog_.ReplaceText());
  LeastFound_ = true;
  Found_ = false;
  window_.updateCursorInfo();
}

void SearchSession::ReplaceAllHits(bool onFoundHit) {
  const Selection selection{static_cast<std::size_t>(window_.memo.SelStart()),
                            static_cast<std::size_t>(window_.memo.SelLength())};
  ReplaceAllResult result;
  window_.memo.ReadText([&](std::u16string_view text) {
    result = ReplaceAllFromSelection(text, selection, onFoundHit, ToU16(replaceDialog_.FindText()),
                                     ToU16(replaceDialog_.ReplaceText()), replaceDialog_.Options(), SystemUpperCase{});
  });
  Found_ = false;
  if (result.count > 0) {
    TextEdit& edit = result.edit;
    // One replacement from the first hit to the last, whatever the count; the
    // editor keeps the new text itself for Undo.
    window_.memo.SetSel(static_cast<int>(edit.start), static_cast<int>(edit.length));
    window_.memo.ReplaceSel(std::move(edit.replacement));
    window_.memo.SetSel(static_cast<int>(edit.caret), 0);
    ::SendMessageW(window_.memo.Handle(), EM_SCROLLCARET, 0, 0);
    LeastFound_ = true;
  }
  // The search after the last hit finds nothing, as the dialog reports.
  window_.Ask(TitleOf(replaceDialog_), ToWide(NotFoundMessage(ToU16(replaceDialog_.FindText()), LeastFound_)), L"",
      kIconInformation, kButtonOk);
  window_.dialogs.CloseFindDialog(replaceDialog_);
  window_.updateCursorInfo();
}

std::optional<SearchSession::SearchHit> SearchSession::ForwardSearch(FindDialog& dialog) {
  const std::u16string findText = ToU16(dialog.FindText());
  const auto from = static_cast<std::size_t>(window_.memo.SelStart() + window_.memo.SelLength());
  std::optional<SearchHit> hit;
  window_.memo.ReadText([&](std::u16string_view text) {
    if (auto start = FindForward(text, from, findText, dialog.Options(), SystemUpperCase{}))
      hit = SearchHit{*start, std::u16string(text.substr(*start, findText.size()))};
  });
  if (hit) {
    window_.memo.SetSel(static_cast<int>(hit->start), static_cast<int>(findText.size()));
    ::SendMessageW(window_.memo.Handle(), EM_SCROLLCARET, 0, 0);
  } else {
    window_.Ask(TitleOf(dialog), ToWide(NotFoundMessage(findText, LeastFound_)), L"", kIconInformation, kButtonOk);
    window_.dialogs.CloseFindDialog(dialog);
  }
  window_.updateCursorInfo();
  return hit;
}

bool SearchSession::SelectionIsFoundHit() const {
  if (static_cast<std::size_t>(window_.memo.SelStart()) != foundHit_.start ||
      static_cast<std::size_t>(window_.memo.SelLength()) != foundHit_.text.size() || foundHit_.text.empty())
    return false;
  return window_.memo.SelTextU16() == foundHit_.text;
}

void SearchSession::FindDialogNotify(LPARAM notification) {
  for (FindDialog* dialog : {&findDialog_, &replaceDialog_}) {
    const bool isFind = dialog == &findDialog_;
    switch (dialog->Take(notification)) {
      case FindDialog::Request::None:
        continue;
      case FindDialog::Request::Closed:
        dialog->Closed();
        return;
      case FindDialog::Request::FindNext:
        if (isFind) FindDialogFind();
        else ReplaceDialogFind();
        return;
      case FindDialog::Request::Replace:
      case FindDialog::Request::ReplaceAll:
        if (!isFind) ReplaceDialogReplace();
        return;
    }
  }
}

}  // namespace kelp
