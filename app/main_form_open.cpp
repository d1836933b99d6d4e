// Opening documents: the Open command and LoadFile, the program's one reader.
#include "app/application.h"
#include "app/main_form.h"
#include "core/file_signature.h"
#include "core/file_size_text.h"
#include "core/status_text.h"
#include "core/text_decoding.h"
#include "platform/support.h"
#include "platform/text_convert.h"
#include "platform/uVistaFuncs.h"

namespace kelp {
namespace {

// ForcedEncodingOf reads this table by one-based position, so a type inserted or moved here needs
// the same change in its switch. The last five types share one pattern, so only the position tells
// them apart.
const std::vector<FileType> kOpenTypes = {
    {L"Text files, autodetect encoding (*.txt)", L"*.txt"},
    {L"All files, autodetect encoding (*.*)", L"*.*"},
    {L"UTF-8 encoded files (*.*)", L"*.*"},
    {L"UTF-16LE encoded files (*.*)", L"*.*"},
    {L"UTF-16BE encoded files (*.*)", L"*.*"},
    {L"UTF-32LE encoded files (*.*)", L"*.*"},
};

// Positions 3 to 6 of the open dialog's types force an encoding.
std::optional<TextEncoding> ForcedEncodingOf(int typeIndex) {
  // Types 1 and 2, like an index outside the table, give nullopt, and OpenBtClick then leaves the
  // encoding to LoadFile.
  switch (typeIndex) {
    case 3: return TextEncoding::Utf8;
    case 4: return TextEncoding::Utf16Le;
    case 5: return TextEncoding::Utf16Be;
    case 6: return TextEncoding::Utf32Le;
    default: return std::nullopt;
  }
}

// The failure value has all its bits set, the directory bit among them, so without the first test
// a missing path would pass for a folder.
bool FolderExists(const std::wstring& path) {
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// Only Yes goes on; No and Cancel both leave the current document as it is.
bool MainForm::AskLargeFile(std::int64_t size) {
  std::wstring sizeText = ToWide(FormatFileSize(false, size, UserDecimalSeparator()));
  return Ask(L"Open file", L"Warning, the file size may be too large.",
             L"Would you like to open it anyway? (Filesize: " + sizeText + L")", kIconQuestion,
             kButtonYes | kButtonNo | kButtonCancel) == kResultYes;
}

// Both callers have already reset the document, so the old text is gone when this message appears.
void MainForm::ShowNotEncodedAs(TextEncoding encoding) {
  Ask(L"Open file", L"The current file is not " + ToWide(EncodingStatusName(encoding)) + L" encoded",
      L"Please use Open file with \"autodetect encoding\"...", kIconInformation, kButtonOk);
}

// The checks every load passes before the current document is touched: the
// file exists, its size is accepted, and it can be read.
std::optional<ByteString> MainForm::ReadForLoad(const std::wstring& path) {
  std::wstring name = ExtractFileName(path);
  if (!FileExists(path)) {
    Ask(L"Open file", L"Cannot open file", L"File \"" + name + L"\" does not exist", kIconError, kButtonOk);
    return std::nullopt;
  }
  // The size is checked before the read, so a file the user declines is never brought into memory.
  // A size exactly at kLargeFileLimit passes without a question.
  std::int64_t size = FileSizeOf(path);
  if (size > kLargeFileLimit && !AskLargeFile(size)) return std::nullopt;
  auto bytes = ReadFileDenyWrite(path);
  if (!bytes)
    Ask(L"Open file", L"Cannot open file", L"File \"" + name + L"\" not loaded", kIconError, kButtonOk);
  // An empty result needs no further message from the caller: the user has either seen one or
  // declined the file.
  return bytes;
}

// The format marks and FileName_ are cleared before UpdateFileInfo, which builds the caption and
// the file panel from them.
void MainForm::ResetDocument() {
  SetDocumentFormat({std::nullopt, false, std::nullopt});
  memo_.Clear();
  FileName_.clear();
  UpdateFileInfo();
  UpdateCursorInfo();
  UpdateTextInfo();
  // Painted now, without dispatching anything: a click or a timer must not
  // run a command while the document is half loaded.
  ::UpdateWindow(hwnd_);
}

// Fills in the text and the format but not the name: on true the caller still has to call
// FinishOpen. False has two meanings for the document: if ReadForLoad gave nothing it is
// untouched, and if decoding failed it is empty.
bool MainForm::LoadFile(const std::wstring& path) {
  auto bytes = ReadForLoad(path);
  if (!bytes) return false;
  WaitCursor wait;
  ResetDocument();
  DecodedText decoded = DecodeDetected(*bytes, DetectFileSignature(*bytes), ansi_);
  *bytes = ByteString();  // the text alone is enough from here on
  // Set for failed outcomes too, and before the switch, because UpdateFileInfo reads the format
  // back from the menu's check marks.
  SetDocumentFormat(decoded.format);
  switch (decoded.outcome) {
    case LoadOutcome::Loaded:
      memo_.SetText(ToWide(decoded.editorText));
      return true;
    case LoadOutcome::Utf32BeNotSupported:
      UpdateFileInfo();
      dialogs_.Message(hwnd_, L"Text encoding UTF-32BE detected. This text encoding is not supported.");
      break;
    case LoadOutcome::NotUtf8:
    case LoadOutcome::Refused:
      UpdateFileInfo();
      ShowNotEncodedAs(TextEncoding::Utf8);
      break;
  }
  // Nothing was read: the document stays empty and unnamed, so no save can overwrite the file.
  return false;
}

// FileName_ is set first, since UpdateFileInfo takes both the name and the size on disk from it.
void MainForm::FinishOpen(const std::wstring& path, bool addRecent) {
  FileName_ = path;
  if (addRecent) AddRecentFile(path);
  LastOpenDir_ = ExtractFileDir(path);
  UpdateFileInfo();
  UpdateTextInfo();
}

void MainForm::OpenBtClick() {
  if (!Shown(Command::OpenBt).enabled) return;

  FileDialogRequest request;
  request.types = kOpenTypes;
  request.fileName = ExtractFileName(FileName_);
  // The folder of the open document comes first, then the remembered one if the option is on and
  // it still exists, then the desktop.
  if (!FileName_.empty())
    request.folder = ExtractFileDir(FileName_);
  else if (options_.rememberLastDirectory && FolderExists(LastOpenDir_))
    request.folder = LastOpenDir_;
  else
    request.folder = DesktopDir_;
  // A reference, so that the choice made in the dialog is written back to the index it came from.
  // Cancelling leaves it alone; a load that fails later does not undo it.
  int& typeIndex = IsVistaOrLater() ? openVistaTypeIndex_ : openTypeIndex_;
  request.typeIndex = typeIndex;
  auto choice = dialogs_.OpenFile(hwnd_, request);
  if (!choice) return;
  typeIndex = choice->typeIndex;
  const std::wstring& path = choice->path;

  auto forced = ForcedEncodingOf(choice->typeIndex);
  if (!forced) {
    if (LoadFile(path)) FinishOpen(path, true);
    return;
  }
  auto bytes = ReadForLoad(path);
  if (!bytes) return;
  WaitCursor wait;
  ResetDocument();
  DecodedText decoded = DecodeForced(*bytes, DetectFileSignature(*bytes), *forced, ansi_);
  *bytes = ByteString();
  SetDocumentFormat(decoded.format);
  // Returning before FinishOpen keeps FileName_ empty, as ResetDocument left it, and the file out
  // of the recent list.
  if (decoded.outcome != LoadOutcome::Loaded) {
    UpdateFileInfo();
    ShowNotEncodedAs(*forced);
    return;
  }
  memo_.SetText(ToWide(decoded.editorText));
  FinishOpen(path, true);
}

}  // namespace kelp
