// The status bar, the caption and the enabling of commands. These run on
// every key press: they read lengths and line numbers from the editor and
// never copy its text.
#include <windows.h>
#include <commctrl.h>

#include "app/main_form.h"
#include "core/file_size_text.h"
#include "core/scrambled_store.h"
#include "core/status_text.h"
#include "platform/support.h"
#include "platform/text_convert.h"

namespace kelp {
namespace {

constexpr const wchar_t* kEmptyEditorHint = L"Double click to paste from clipboard";

struct StateRow {
  std::initializer_list<const wchar_t*> buttons;
  std::initializer_list<const wchar_t*> menuItems;
};
// Indexed by the kind passed to SetStateIcon: 0 is text present, 1 a selection, 2 a modified
// document. Buttons are enabled or greyed, while menu items are shown or hidden.
const StateRow kStateRows[] = {
    {{L"NewBt", L"PrintBt", L"SearchBt", L"SearchAgainBt", L"ReplaceBt"}, {L"MPopSelectAllBt"}},
    {{L"CutBt", L"CopyBt", L"DeleteBt"}, {L"MPopCutBt", L"MPopCopyBt", L"MPopDeleteBt"}},
    {{L"SaveBt"}, {}},
};

}  // namespace

void MainForm::SetStateIcon(int kind, bool value) {
  bool* fields[] = {&State0_, &State1_, &State2_};
  // The range test must stand before the field is read through kind. An unchanged value ends here,
  // which spares the toolbar and menu work on most key presses.
  if (kind < 0 || kind > 2 || *fields[kind] == value) return;
  for (const wchar_t* name : kStateRows[kind].buttons) leftToolBar_.SetEnabled(leftToolBar_.Button(name), value);
  for (const wchar_t* name : kStateRows[kind].menuItems) Item(name).visible = value;
  *fields[kind] = value;
  // StatusBarDrawPanel picks its image from the modified state, so a change of kind 2 needs a
  // repaint.
  if (kind == 2) ::InvalidateRect(statusBar_, nullptr, TRUE);
}

void MainForm::UpdateCursorInfo() {
  int start = memo_.SelStart(), length = memo_.SelLength();
  SetStateIcon(1, length >= 1);
  int end = start + length;
  int line = memo_.LineFromChar(start) + 1;
  // The line is that of the selection's start, the column that of its end. With the caret at 7 in
  // a line that starts at 5, the column is 7 - 5 + 1 = 3.
  int column = end - memo_.LineIndex(memo_.LineFromChar(end)) + 1;
  // Both values must match what is already shown before the panel update is skipped.
  if (line == BakCursorLine_ && column == BakCursorColumn_) return;
  panels_[0] = ToWide(CursorStatusText(line, column));
  ::SendMessageW(statusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(panels_[0].c_str()));
  BakCursorLine_ = line;
  BakCursorColumn_ = column;
}

void MainForm::UpdateTextInfo() {
  int length = memo_.TextLength();
  if (length > 0) {
    SetStateIcon(0, true);
    memo_.SetHint(L"");
  } else {
    SetStateIcon(0, false);
    memo_.SetHint(::IsClipboardFormatAvailable(CF_TEXT) ? kEmptyEditorHint : L"");
  }
  SetStateIcon(2, memo_.Modified());
  // In an empty document the one line starts at 0, which is also the length, so the count drops
  // from 1 to 0.
  int count = memo_.LineCount();
  // An empty last line is not counted: "a" and "a" + line break both have one line.
  if (memo_.LineIndex(count - 1) == length) --count;
  if (count == BakLinesCount_) return;
  panels_[1] = ToWide(LinesStatusText(count));
  ::SendMessageW(statusBar_, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(panels_[1].c_str()));
  BakLinesCount_ = count;
}

// Reads FileName_ and the Format menu's check marks, so callers set both first. The size is that
// of the file on disk, not of the edited text, and stays blank for an unnamed document.
void MainForm::UpdateFileInfo() {
  std::u16string programName = DecodeConstantText(ScrambledRole::ProgramName, ansi_);
  DocumentFormat format = CurrentFormat();
  std::u16string name = ToU16(ExtractFileName(FileName_));
  std::u16string sizeText;
  if (!FileName_.empty()) sizeText = FormatFileSize(false, FileSizeOf(FileName_), UserDecimalSeparator());
  panels_[3] = ToWide(FileStatusText(name, sizeText, format));
  ::SetWindowTextW(hwnd_, ToWide(CaptionText(name, programName)).c_str());
  ::SendMessageW(statusBar_, SB_SETTEXTW, 3 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(panels_[3].c_str()));
  statusHint_ = panels_[3];
}

void MainForm::StatusBarDrawPanel(const DRAWITEMSTRUCT& item) {
  // Only panel 2 is drawn here; the others get their text through SB_SETTEXTW.
  if (item.itemID != 2) return;
  ::ImageList_Draw(StateList_.get(), memo_.Modified() ? 1 : 0, item.hDC, item.rcItem.left + 4, 4, ILD_TRANSPARENT);
}

void MainForm::OnMemoChange() { UpdateTextInfo(); }

}  // namespace kelp
