// Saving documents: SaveFile is the program's one writer.
#include <shlwapi.h>

#include "app/application.h"
#include "app/document/document.h"
#include "core/encoding/document_encoding.h"
#include "platform/display/task_dialog.h"
#include "platform/files/file_paths.h"
#include "platform/files/file_reading.h"
#include "platform/files/read_only.h"
#include "platform/files/safe_save.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

const std::vector<FileType> kSaveTypes = {
    {L"Text files (*.txt)", L"*.txt"},
    {L"All files (*.*)", L"*.*"},
};
constexpr int kTextFilesType = 1;

bool HasExtension(const std::wstring& path) { return ExtractFileName(path).find(L'.') != std::wstring::npos; }

std::wstring Quoted(const std::wstring& path) { return L"\"" + ExtractFileName(path) + L"\""; }

}  // namespace

void Document::SaveBtClick() { SaveCommand(); }

void Document::SaveAsBtClick() { SaveAsCommand(); }

bool Document::SaveCommand() {
  // A file deleted meanwhile is asked for anew, like an unnamed document.
  if (!FileExists(FileName_)) return SaveAsCommand();
  if (!SaveFile(FileName_)) return false;
  FinishSave(FileName_);
  return true;
}

bool Document::SaveAsCommand() {
  if (!integrityCheck || !integrityCheck()) return false;

  FileDialogRequest request;
  request.folder = links_.options.rememberLastDirectory && ::PathIsDirectoryW(LastSaveDir_.c_str())
                       ? LastSaveDir_
                       : DesktopDir_;
  request.fileName = ExtractFileName(FileName_);
  request.types = kSaveTypes;
  request.confirmOverwrite = true;
  auto choice = window_.dialogs.SaveFile(Window(), request);
  if (!choice) return false;
  std::wstring path = choice->path;
  if (choice->typeIndex == kTextFilesType && !HasExtension(path)) {
    path += L".txt";
    // The dialog asked about the name as typed; the completed name may be another, existing file.
    if (FileExists(path) &&
        !window_.dialogs.Confirm(Window(), Quoted(path) + L" already exists.\r\nDo you want to replace it?"))
      return false;
  }
  if (!SaveFile(path)) return false;
  FileName_ = path;
  AddRecentFile(path);
  FinishSave(path);
  return true;
}

void Document::FinishSave(const std::wstring& path) {
  LastSaveDir_ = ExtractFileDir(path);
  window_.memo.SetModified(false);
  links_.discardUnsavedCopy();
  UpdateDocumentInfo();
}

int Document::AskUnicodeSave() {
  return Ask(L"Save file", L"Unicode text detected",
             L"The current encoding type does not support certain characters used in the text. Would you like to "
             L"save the text using UTF-8 encoding? (Select NO, if you want to continue anyway, or select CANCEL, if "
             L"you want to choose another encoding)",
             kIconQuestion, kButtonYes | kButtonNo | kButtonCancel);
}

bool Document::SaveFile(const std::wstring& path) {
  const HWND owner = Window();
  if (!ConfirmClearReadOnly(path, [this, owner](const std::wstring& q) { return window_.dialogs.Confirm(owner, q); })) {
    Ask(L"Save file", L"File " + Quoted(path) + L" was not saved", L"", kIconInformation, kButtonOk);
    return false;
  }
  WaitCursor wait;
  // Painted now, without dispatching anything: a command arriving in the
  // middle of a save waits for its end.
  ::UpdateWindow(Window());

  DocumentFormat format = format_;
  const auto showFormat = [this, &format](DocumentFormat shown) {
    format = shown;
    SetDocumentFormat(format);
    links_.updateFileInfo();
  };
  bool wideChars = false;
  if (format.encoding == TextEncoding::Ascii)
    window_.memo.ReadText([&wideChars](std::u16string_view text) { wideChars = HasWideChars(text); });
  if (wideChars) {
    const int answer = AskUnicodeSave();
    if (answer == kResultCancel) return false;
    if (answer == kResultYes) showFormat({TextEncoding::Utf8, true, format.lineBreak});
  }
  // A document without an encoding is written as UTF-8 with BOM; the menu and status bar say so.
  if (!format.encoding) showFormat({TextEncoding::Utf8, true, format.lineBreak.value_or(LineBreakStyle::Windows)});

  // Encoded from where the editor keeps the text, a block at a time: a save holds no second copy of it.
  bool saved = false;
  window_.memo.ReadText([&](std::u16string_view text) {
    const BlockProducer encoded = [&](const auto& write) { EncodeDocumentInBlocks(text, format, links_.ansi, write); };
    saved = SaveFileSafely(path, encoded).Succeeded();
  });
  if (!saved) {
    Ask(L"Save file", L"Cannot save file", L"File " + Quoted(path) + L" cannot be saved", kIconError, kButtonOk);
    return false;
  }
  return true;
}

}  // namespace kelp
