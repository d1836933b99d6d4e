/*
 * Carries out editor keys that change the text or move the caret or the view, working straight on
 * the window's memo. The methods keep nothing between calls: where a position matters it is read
 * from the memo, measured against the start of its line and applied through SetSel or ReplaceSel.
 * Tab stops, word limits and the check of a typed line number come from helper functions.
 */
#include "app/editing/editor_keys.h"

#include <windows.h>

#include <string>

#include "core/commands/key_commands.h"
#include "core/settings/preference_values.h"
#include "platform/display/task_dialog.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

// The user's short time format, one space, the user's short date format.
std::wstring LocalDateTimeText() {
  wchar_t timeFormat[80] = {};
  wchar_t time[80] = {};
  // The returned length counts the closing null, so 1 means an empty format. That and a failure's
  // 0 both fall back to the default time format without seconds.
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

void EditorKeys::InsertTabSpaces() {
  TMemoEx& memo = window_.memo;
  const int end = memo.SelStart() + memo.SelLength();
  // Columns count from 0 at the start of the line that holds the selection's end.
  const int column = end - memo.LineIndex(memo.LineFromChar(end));
  memo.ReplaceSel(std::wstring(static_cast<std::size_t>(SpacesToNextTabStop(column, tabLength_())), L' '));
}

void EditorKeys::InsertDateTime() {
  TMemoEx& memo = window_.memo;
  if (::GetFocus() != memo.Handle()) return;
  memo.ReplaceSel(LocalDateTimeText());
}

void EditorKeys::GoToLine() {
  TMemoEx& memo = window_.memo;
  if (memo.Empty()) return;
  const int count = memo.LineCount();
  std::wstring value;
  if (!window_.dialogs.InputQuery(window_.window(), ToWide(kGoToLineCaption), ToWide(GoToLinePrompt(count)), value) ||
      value.empty())
    return;
  const std::optional<int> line = GoToLineTarget(ToU16(value), count);
  if (!line) {
    window_.Ask(ToWide(kGoToLineTitle), ToWide(kInvalidNumberInstruction), L"", kIconInformation, kButtonOk);
    return;
  }
  // Typed lines count from 1 and the control's from 0, so an entry of 1 selects line index 0.
  memo.SetSel(memo.LineIndex(*line - 1), 0);
  ::SendMessageW(memo.Handle(), EM_SCROLLCARET, 0, 0);
}

void EditorKeys::DeletePrevWord() {
  TMemoEx& memo = window_.memo;
  const int caret = memo.SelStart();
  const int line = memo.LineFromChar(caret);
  const int lineStart = memo.LineIndex(line);
  const int lineLength = memo.LineLength(line);
  // The edit control hands out at most 65535 characters of a line at a time;
  // a longer line is read as a range, never as a copy of the whole text.
  const std::u16string text = lineLength < 0xFFFF ? ToU16(memo.Line(line)) : memo.TextRangeU16(lineStart, lineLength);
  // The range is in columns of this line. With a line start of 100, a range of 4 to 8 selects 4
  // characters from 104.
  const ColumnRange range = PreviousWordRange(text, static_cast<std::size_t>(caret - lineStart));
  memo.SetSel(lineStart + static_cast<int>(range.first), static_cast<int>(range.last - range.first));
  if (range.last > range.first) memo.ReplaceSel(L"");
}

void EditorKeys::ScrollEditorLine(bool up) {
  ::SendMessageW(window_.memo.Handle(), WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN, 0);
}

}  // namespace kelp
