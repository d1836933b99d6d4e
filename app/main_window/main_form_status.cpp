// The status bar, the caption and the drawing of the commands' states. These
// run on every key press: they read lengths and line numbers from the editor
// and never copy its text.
#include <windows.h>
#include <commctrl.h>

#include "app/main_window/main_form.h"
#include "core/about/scrambled_store.h"
#include "core/files/file_size_text.h"
#include "core/view/status_text.h"
#include "platform/files/file_paths.h"
#include "platform/files/file_reading.h"
#include "platform/text/text_convert.h"
#include "platform/text/user_locale.h"

namespace kelp {

CommandContext MainForm::Context() const {
  return {.textLength = memo_.TextLength(),
          .hasSelection = memo_.SelLength() > 0,
          .modified = memo_.Modified(),
          .named = !document_.FileName().empty(),
          .watchingClipboard = clipboard_.ActiveClp(),
          .clipboardHasText = clipboard_.IsClpTextFormat(),
          .historyOn = clipboard_.ActiveMultiClp(),
          .historyHasEntries = clipboard_.HasMultiItems(),
          .wordWrap = memo_.WordWrap(),
          .onTop = view_.FormOnTop(),
          .autoCopySuspended = edit_.AutoCopySuspended(),
          .shell = shell_.shellIntegration,
          .format = document_.CurrentFormat(),
          .options = options_};
}

CommandState MainForm::State(Command command) const { return StateOf(command, Context()); }

// Paste, its menu item and the editor's hint follow the clipboard and the history.
void MainForm::MemoChangeClipBrd() { RefreshCommands(); }

void MainForm::RefreshCommands() {
  const CommandContext context = Context();
  shown_ = StatesOf(context);
  toolBars_.Draw([this](Command command) -> const CommandState& { return Shown(command); });
  memo_.SetHint(ToWide(EditorHint(context)));
  statusBar_.ShowModified(context.modified);
}

void MainForm::UpdateCursorInfo() {
  RefreshCommands();
  int start = memo_.SelStart(), length = memo_.SelLength();
  int end = start + length;
  int line = memo_.LineFromChar(start) + 1;
  int column = end - memo_.LineIndex(memo_.LineFromChar(end)) + 1;
  statusBar_.ShowCursor(line, column);
}

void MainForm::UpdateTextInfo() {
  RefreshCommands();
  int length = memo_.TextLength();
  int count = memo_.LineCount();
  // An empty last line is not counted: "a" and "a" + line break both have one line.
  if (memo_.LineIndex(count - 1) == length) --count;
  statusBar_.ShowLineCount(count);
}

void MainForm::UpdateFileInfo() {
  std::u16string programName = DecodeConstantText(ScrambledRole::ProgramName, ansi_);
  const std::wstring& fileName = document_.FileName();
  std::u16string name = ToU16(ExtractFileName(fileName));
  std::u16string sizeText;
  if (!fileName.empty()) sizeText = FormatFileSize(false, FileSizeOf(fileName), UserDecimalSeparator());
  const std::wstring fileText = ToWide(FileStatusText(name, sizeText, document_.CurrentFormat()));
  ::SetWindowTextW(hwnd_, ToWide(CaptionText(name, programName)).c_str());
  statusBar_.ShowFile(fileText);
  RefreshCommands();
}

void MainForm::OnMemoChange() {
  UpdateTextInfo();
  recovery_.ScheduleUnsavedCopy();
}

}  // namespace kelp
