// The main window's keys: it sees every key press before the focused control
// and turns a fixed set of them into commands. Only two shift states count,
// none and Ctrl alone; the key still reaches the focused control afterwards.
#include <windows.h>

#include <string>

#include "app/application.h"
#include "app/main_window/main_form.h"
#include "core/commands/key_commands.h"
#include "core/settings/preference_values.h"
#include "platform/display/message_queue.h"
#include "platform/display/task_dialog.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

// The hot keys of the commands come from the commands' table; these keys act
// without a command of their own.
struct KeyAction {
  WORD key;
  unsigned shift;
  bool drain;  // the key's characters would otherwise reach the editor
  void (*run)(MainForm&);
};

void ScrollUp(MainForm& form) { ::SendMessageW(form.Memo().Handle(), WM_VSCROLL, SB_LINEUP, 0); }
void ScrollDown(MainForm& form) { ::SendMessageW(form.Memo().Handle(), WM_VSCROLL, SB_LINEDOWN, 0); }

const KeyAction kKeyActions[] = {
    {'G', kCtrl, true, [](MainForm& form) { form.GoToLine(); }},
    {VK_BACK, kCtrl, true, [](MainForm& form) { form.DeletePrevWord(); }},
    {VK_UP, kCtrl, false, ScrollUp},
    {VK_DOWN, kCtrl, false, ScrollDown},
};

// The user's short time format, one space, the user's short date format.
std::wstring LocalDateTimeText() {
  wchar_t timeFormat[80] = {};
  wchar_t time[80] = {};
  const bool shortTime = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTTIME, timeFormat, 80) > 1;
  if (::GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, shortTime ? 0 : TIME_NOSECONDS, nullptr,
                        shortTime ? timeFormat : nullptr, time, 80) == 0)
    time[0] = L'\0';
  wchar_t date[80] = {};
  if (::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 80, nullptr) == 0)
    date[0] = L'\0';
  return std::wstring(time) + L" " + date;
}

}  // namespace

void MainForm::FormKeyDown(WORD key, unsigned shift) {
  if (shift != 0 && shift != kCtrl) return;
  if (key == VK_TAB && shift == 0) {
    if (options_.useSpaces) {
      FlushKeyboardMessages();
      InsertTabSpaces();
    }
    return;
  }
  if (key == VK_F5 && shift == 0) {
    InsertDateTime();
    return;
  }
  for (const KeyAction& action : kKeyActions) {
    if (action.key != key || action.shift != shift) continue;
    if (action.drain) FlushKeyboardMessages();
    action.run(*this);
    UpdateCursorInfo();
    return;
  }
  for (const CommandRow& row : CommandRows()) {
    if (row.hotKey.key != key || row.hotKey.ctrl != (shift == kCtrl)) continue;
    // A key with Ctrl would type a control character into the editor.
    if (shift == kCtrl) FlushKeyboardMessages();
    Perform(row.command);
    return;
  }
}

void MainForm::FlushKeyboardMessages() { Application::Instance().DropCharactersOfKey(); }

void MainForm::InsertTabSpaces() {
  const int end = memo_.SelStart() + memo_.SelLength();
  const int column = end - memo_.LineIndex(memo_.LineFromChar(end));
  memo_.ReplaceSel(std::wstring(static_cast<std::size_t>(SpacesToNextTabStop(column, prefs_.TabLength_)), L' '));
}

void MainForm::InsertDateTime() {
  if (::GetFocus() != memo_.Handle()) return;
  memo_.ReplaceSel(LocalDateTimeText());
}

void MainForm::GoToLine() {
  if (memo_.Empty()) return;
  const int count = memo_.LineCount();
  std::wstring value;
  if (!dialogs_.InputQuery(hwnd_, ToWide(kGoToLineCaption), ToWide(GoToLinePrompt(count)), value) || value.empty())
    return;
  const std::optional<int> line = GoToLineTarget(ToU16(value), count);
  if (!line) {
    Ask(ToWide(kGoToLineTitle), ToWide(kInvalidNumberInstruction), L"", kIconInformation, kButtonOk);
    return;
  }
  memo_.SetSel(memo_.LineIndex(*line - 1), 0);
  ::SendMessageW(memo_.Handle(), EM_SCROLLCARET, 0, 0);
}

void MainForm::DeletePrevWord() {
  const int caret = memo_.SelStart();
  const int line = memo_.LineFromChar(caret);
  const int lineStart = memo_.LineIndex(line);
  const int lineLength = memo_.LineLength(line);
  // The edit control hands out at most 65535 characters of a line at a time.
  const std::wstring text = lineLength < 0xFFFF ? memo_.Line(line)
                                                : memo_.Text().substr(static_cast<std::size_t>(lineStart),
                                                                      static_cast<std::size_t>(lineLength));
  const ColumnRange range = PreviousWordRange(ToU16(text), static_cast<std::size_t>(caret - lineStart));
  memo_.SetSel(lineStart + static_cast<int>(range.first), static_cast<int>(range.last - range.first));
  if (range.last > range.first) memo_.ReplaceSel(L"");
}

}  // namespace kelp
