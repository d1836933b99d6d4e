// Opening documents: the Open command and LoadFile, the program's one reader.
#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "app/application.h"
#include "app/document/document.h"
#include "core/encoding/file_signature.h"
#include "core/encoding/streamed_decoding.h"
#include "core/encoding/text_decoding.h"
#include "core/files/file_size_text.h"
#include "core/files/load_limits.h"
#include "core/view/status_text.h"
#include "platform/display/task_dialog.h"
#include "platform/files/file_paths.h"
#include "platform/files/file_reading.h"
#include "platform/shell/system_version.h"
#include "platform/text/text_convert.h"
#include "platform/text/user_locale.h"

namespace kelp {
namespace {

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
  switch (typeIndex) {
    case 3: return TextEncoding::Utf8;
    case 4: return TextEncoding::Utf16Le;
    case 5: return TextEncoding::Utf16Be;
    case 6: return TextEncoding::Utf32Le;
    default: return std::nullopt;
  }
}

// Why the editor does not hold the whole file, for the message that says so.
std::wstring PartialLoadReason(TextCut cut) {
  switch (cut) {
    case TextCut::AtNul:
      return L"The file holds a NUL character, and the text ends before it.";
    case TextCut::OddByteDropped:
      return L"The file holds an odd number of bytes, and UTF-16 text takes them in pairs: the last byte was "
             L"left out.";
    case TextCut::PartialGroupDropped:
      return L"The file's length is not a multiple of four bytes, and UTF-32 text takes them in groups of four: "
             L"the last bytes were left out.";
    case TextCut::Whole:
      break;
  }
  return {};
}

// A file too large to address is not reserved for; the load then fails as memory runs out.
std::size_t SizeToReserve(std::uint64_t fileSize) {
  return static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, SIZE_MAX / 4));
}

// The user address space the system gives this process: 2 GiB for the 32-bit
// build, which is not linked large-address-aware.
std::uint64_t AddressSpace() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  if (::GlobalMemoryStatusEx(&status)) return status.ullTotalVirtual;
  return std::uint64_t{sizeof(void*) == 4 ? 2 : 8192} << 30;
}

std::wstring SizeText(std::int64_t size) { return ToWide(FormatFileSize(true, size, UserDecimalSeparator())); }

std::wstring TooLargeContent(const std::wstring& path, std::int64_t size, std::int64_t limit) {
  return L"File \"" + ExtractFileName(path) + L"\" is " + SizeText(size) +
         L"; the largest file that can be opened is " + SizeText(limit) + L".";
}

std::wstring TooLongContent(const std::wstring& path, std::size_t units, std::uint64_t limit) {
  return L"The text of file \"" + ExtractFileName(path) + L"\" takes " + std::to_wstring(units) +
         L" characters, each line break counted as two; the editor holds at most " + std::to_wstring(limit) +
         L". The document is left empty.";
}

std::wstring OutOfMemoryContent(const std::wstring& path, std::int64_t size) {
  return L"There is not enough memory for the text of file \"" + ExtractFileName(path) + L"\" (" + SizeText(size) +
         L"). The document is left empty. Close other programs and try again.";
}

bool FolderExists(const std::wstring& path) {
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool Document::AskLargeFile(std::int64_t size) {
  std::wstring sizeText = ToWide(FormatFileSize(false, size, UserDecimalSeparator()));
  return Ask(L"Open file", L"Warning, the file size may be too large.",
             L"Would you like to open it anyway? (Filesize: " + sizeText + L")", kIconQuestion,
             kButtonYes | kButtonNo | kButtonCancel) == kResultYes;
}

void Document::ShowNotEncodedAs(TextEncoding encoding) {
  Ask(L"Open file", L"The current file is not " + ToWide(EncodingStatusName(encoding)) + L" encoded",
      L"Please use Open file with \"autodetect encoding\"...", kIconInformation, kButtonOk);
}

// Only a BOM makes autodetection read UTF-8, and every forced type but UTF-8
// refuses that BOM: the file can only be opened once the BOM is gone.
void Document::ShowNotValidUtf8() {
  Ask(L"Open file", L"The current file holds bytes that are not valid UTF-8",
      L"It begins with a UTF-8 byte-order mark, yet its text is in another encoding, which no file type of Open "
      L"file accepts. Remove the first three bytes (EF BB BF) with another program, then open it as \"All files, "
      L"autodetect encoding\" or with the type of its encoding.",
      kIconInformation, kButtonOk);
}

// The editor holds only part of the file: it is shown, but the document stays
// unnamed, so that no save can put the shortened text in the file's place.
void Document::ShowPartlyLoaded(TextCut cut) {
  UpdateDocumentInfo();
  Ask(L"Open file", L"The file could not be loaded whole",
      PartialLoadReason(cut) +
          L" The document is left unnamed, so that saving cannot overwrite the file with the shortened text.",
      kIconInformation, kButtonOk);
}

void Document::ShowNotLoaded(const std::wstring& path) {
  Ask(L"Open file", L"Cannot open file", L"File \"" + ExtractFileName(path) + L"\" not loaded", kIconError, kButtonOk);
}

// The checks every load passes before the current document is touched: the
// file exists, its size is accepted, and it can be opened. It is then read
// as it is decoded, and stays open until the load is over.
std::optional<FileByteSource> Document::OpenForLoad(const std::wstring& path) {
  if (!FileExists(path)) {
    Ask(L"Open file", L"Cannot open file", L"File \"" + ExtractFileName(path) + L"\" does not exist", kIconError,
        kButtonOk);
    return std::nullopt;
  }
  std::int64_t size = FileSizeOf(path);
  if (FileTooLargeToLoad(size, loadLimits)) {
    Ask(L"Open file", L"The file is too large to open", TooLargeContent(path, size, loadLimits.fileBytes),
        kIconError, kButtonOk);
    return std::nullopt;
  }
  if (size > kLargeFileLimit && !AskLargeFile(size)) return std::nullopt;
  auto file = FileByteSource::Open(path);
  if (!file) ShowNotLoaded(path);
  return file;
}

// A file is all in the editor when this gives true.
bool Document::ShowLoaded(LoadedText&& loaded) {
  window_.memo.SetText(std::move(loaded.decoded.editorText), std::move(loaded.lineStarts));
  if (loaded.decoded.cut == TextCut::Whole) return true;
  ShowPartlyLoaded(loaded.decoded.cut);
  return false;
}

void Document::ResetDocument() {
  SetDocumentFormat({std::nullopt, false, std::nullopt});
  window_.memo.Clear();
  FileName_.clear();
  links_.updateFileInfo();
  window_.updateCursorInfo();
  window_.updateTextInfo();
  // Painted now, without dispatching anything: a click or a timer must not
  // run a command while the document is half loaded.
  ::UpdateWindow(Window());
}

LoadLimits Document::ProcessLoadLimits() { return LoadLimitsFor(AddressSpace()); }

bool Document::LoadFile(const std::wstring& path) {
  auto file = OpenForLoad(path);
  return file && ReadOpened(file, path, std::nullopt);
}

// From here on the previous document is gone. Memory that runs out on the
// way leaves the document reset and unnamed, like any load that fails here.
bool Document::ReadOpened(std::optional<FileByteSource>& file, const std::wstring& path,
                          std::optional<TextEncoding> forced) {
  WaitCursor wait;
  ResetDocument();
  const auto size = static_cast<std::int64_t>(file->Size());
  try {
    return DecodeAndShow(file, path, forced);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  file.reset();
  ResetDocument();
  Ask(L"Open file", L"Not enough memory to open the file", OutOfMemoryContent(path, size), kIconError, kButtonOk);
  return false;
}

// True when the whole file is in the editor.
bool Document::DecodeAndShow(std::optional<FileByteSource>& file, const std::wstring& path,
                             std::optional<TextEncoding> forced) {
  const std::size_t reserve = SizeToReserve(file->Size());
  std::optional<LoadedText> loaded =
      forced ? StreamDecodeForced(*file, reserve, *forced, links_.ansi)
             : StreamDecodeDetected(*file, reserve, links_.ansi);
  file.reset();
  if (!loaded) {
    ShowNotLoaded(path);
    return false;
  }
  if (const std::size_t units = loaded->decoded.editorText.size(); TextTooLongToLoad(units, loadLimits)) {
    loaded.reset();
    Ask(L"Open file", L"The file is too large to open", TooLongContent(path, units, loadLimits.textUnits),
        kIconError, kButtonOk);
    return false;
  }
  SetDocumentFormat(loaded->decoded.format);
  if (loaded->decoded.outcome == LoadOutcome::Loaded) return ShowLoaded(std::move(*loaded));
  links_.updateFileInfo();
  if (forced)
    ShowNotEncodedAs(*forced);
  else if (loaded->decoded.outcome == LoadOutcome::Utf32BeNotSupported)
    window_.dialogs.Message(Window(), L"Text encoding UTF-32BE detected. This text encoding is not supported.");
  else
    ShowNotValidUtf8();
  // The file is not all in the editor: the document stays unnamed, so no save can overwrite the file.
  return false;
}

bool Document::OpenFile(const std::wstring& path, bool addRecent) {
  if (!LoadFile(path)) return false;
  FinishOpen(path, addRecent);
  return true;
}

void Document::UpdateDocumentInfo() const {
  links_.updateFileInfo();
  window_.updateTextInfo();
}

void Document::FinishOpen(const std::wstring& path, bool addRecent) {
  FileName_ = path;
  if (addRecent) AddRecentFile(path);
  LastOpenDir_ = ExtractFileDir(path);
  UpdateDocumentInfo();
}

void Document::OpenBtClick() {
  if (!window_.shown(Command::OpenBt).enabled) return;

  FileDialogRequest request;
  request.types = kOpenTypes;
  request.fileName = ExtractFileName(FileName_);
  if (!FileName_.empty())
    request.folder = ExtractFileDir(FileName_);
  else if (links_.options.rememberLastDirectory && FolderExists(LastOpenDir_))
    request.folder = LastOpenDir_;
  else
    request.folder = DesktopDir_;
  int& typeIndex = IsVistaOrLater() ? openVistaTypeIndex_ : openTypeIndex_;
  request.typeIndex = typeIndex;
  auto choice = window_.dialogs.OpenFile(Window(), request);
  if (!choice) return;
  typeIndex = choice->typeIndex;
  const std::wstring& path = choice->path;

  auto forced = ForcedEncodingOf(choice->typeIndex);
  if (!forced) {
    OpenFile(path, true);
    return;
  }
  auto file = OpenForLoad(path);
  if (file && ReadOpened(file, path, forced)) FinishOpen(path, true);
}

}  // namespace kelp
