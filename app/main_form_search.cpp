// Find and replace: the two dialogs stay open beside the window and search
// forward from the end of the selection, never wrapping round. Replace All
// reaches the editor as one replacement, however many hits it makes.
#include <windows.h>

#include <algorithm>
#include <span>

#include "app/main_form.h"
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

}  // namespace

void MainForm::SearchBtClick() {
  if (!Shown(Command::SearchBt).enabled) return;
  if (memo_.SelLength() == 0) {
    const std::u16string word = GetCurrentWord(ToU16(memo_.Text()), static_cast<std::size_t>(memo_.SelStart()));
    if (!word.empty()) findDialog_.SetFindText(ToWide(word));
  } else {
    findDialog_.SetFindText(memo_.SelText());
  }
  if (dialogs_.ShowFindDialog(hwnd_, findDialog_)) FindDialogShow();
}

void MainForm::SearchAgainBtClick() {
  if (!Shown(Command::SearchAgainBt).enabled) return;
  if (findDialog_.FindText().empty()) {
    SearchBtClick();
    return;
  }
  FindDialogFind();
}

void MainForm::FindDialogShow() { LeastFound_ = false; }

void MainForm::FindDialogFind() {
  if (ForwardSearch(findDialog_)) LeastFound_ = true;
}

void MainForm::ReplaceBtClick() {
  if (!Shown(Command::ReplaceBt).enabled) return;
  if (dialogs_.ShowFindDialog(hwnd_, replaceDialog_)) ReplaceDialogShow();
}

// A hit found before the dialog was closed and opened again is no hit to replace.
void MainForm::ReplaceDialogShow() {
  LeastFound_ = false;
  Found_ = false;
}

void MainForm::ReplaceDialogFind() {
  Found_ = false;
  if (std::optional<SearchHit> hit = ForwardSearch(replaceDialog_)) {
    Found_ = true;
    foundHit_ = std::move(*hit);
  }
}

void MainForm::ReplaceDialogReplace() {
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
  memo_.ReplaceSel(replaceDialog_.ReplaceText());
  LeastFound_ = true;
  Found_ = false;
  UpdateCursorInfo();
}

void MainForm::ReplaceAllHits(bool onFoundHit) {
  const std::u16string text = ToU16(memo_.Text());
  const Selection selection{static_cast<std::size_t>(memo_.SelStart()), static_cast<std::size_t>(memo_.SelLength())};
  const ReplaceAllResult result =
      ReplaceAllFromSelection(text, selection, onFoundHit, ToU16(replaceDialog_.FindText()),
                              ToU16(replaceDialog_.ReplaceText()), replaceDialog_.Options(), SystemUpperCase{});
  Found_ = false;
  if (result.count > 0) {
    const TextEdit& edit = result.edit;
    // One replacement from the first hit to the last, whatever the count.
    memo_.SetSel(static_cast<int>(edit.start), static_cast<int>(edit.length));
    memo_.ReplaceSel(ToWide(edit.replacement));
    memo_.SetSel(static_cast<int>(edit.caret), 0);
    ::SendMessageW(memo_.Handle(), EM_SCROLLCARET, 0, 0);
    LeastFound_ = true;
  }
  // The search after the last hit finds nothing, as the dialog reports.
  Ask(TitleOf(replaceDialog_), ToWide(NotFoundMessage(ToU16(replaceDialog_.FindText()), LeastFound_)), L"",
      kIconInformation, kButtonOk);
  dialogs_.CloseFindDialog(replaceDialog_);
  UpdateCursorInfo();
}

std::optional<MainForm::SearchHit> MainForm::ForwardSearch(FindDialog& dialog) {
  const std::u16string findText = ToU16(dialog.FindText());
  const std::u16string text = ToU16(memo_.Text());
  const auto from = static_cast<std::size_t>(memo_.SelStart() + memo_.SelLength());
  std::optional<SearchHit> hit;
  if (auto start = FindForward(text, from, findText, dialog.Options(), SystemUpperCase{})) {
    hit = SearchHit{*start, text.substr(*start, findText.size())};
    memo_.SetSel(static_cast<int>(*start), static_cast<int>(findText.size()));
    ::SendMessageW(memo_.Handle(), EM_SCROLLCARET, 0, 0);
  } else {
    Ask(TitleOf(dialog), ToWide(NotFoundMessage(findText, LeastFound_)), L"", kIconInformation, kButtonOk);
    dialogs_.CloseFindDialog(dialog);
  }
  UpdateCursorInfo();
  return hit;
}

bool MainForm::SelectionIsFoundHit() const {
  if (static_cast<std::size_t>(memo_.SelStart()) != foundHit_.start ||
      static_cast<std::size_t>(memo_.SelLength()) != foundHit_.text.size() || foundHit_.text.empty())
    return false;
  return ToU16(memo_.SelText()) == foundHit_.text;
}

void MainForm::FindDialogNotify(LPARAM notification) {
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
