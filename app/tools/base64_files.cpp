// Base64 between the editor and files: any file encoded into a new document,
// and the document's Base64 text decoded into a file.
#include <windows.h>

#include "app/application.h"
#include "app/tools/base64_files.h"
#include "core/tools/base64.h"
#include "platform/display/task_dialog.h"
#include "platform/files/file_reading.h"
#include "platform/files/safe_save.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

FileDialogRequest AnyFileRequest() {
  FileDialogRequest request;
  request.types = {{L"All files (*.*)", L"*.*"}};
  return request;
}

// The system's own words for an error code, without the line break it ends with.
std::wstring SystemErrorText(DWORD error) {
  if (error == ERROR_SUCCESS) return L"The file cannot be read or written.";
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length > 0 && buffer ? std::wstring(buffer, length) : std::wstring();
  if (buffer) ::LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  if (text.empty()) text = L"System error " + std::to_wstring(error);
  return text;
}

}  // namespace

void Base64Files::ShowFileError(const std::wstring& what, const std::wstring& path, DWORD error) {
  window_.dialogs.Error(window_.window(), what + L" \"" + path + L"\". " + SystemErrorText(error));
}

void Base64Files::UtlEncodeB64fromfileClick() {
  auto choice = window_.dialogs.OpenFile(window_.window(), AnyFileRequest());
  if (!choice) return;
  if (window_.memo.Modified() && !window_.memo.Empty()) {
    // Only a clear No lets the text go; Yes goes on once the text is saved.
    const int answer = document_.AskSaveChanges();
    if (answer == kResultYes) document_.SaveCommand();
    if ((answer != kResultNo && answer != kResultYes) || (answer == kResultYes && window_.memo.Modified())) return;
  }
  std::u16string encoded;
  {
    WaitCursor wait;
    // Read before the editor is touched: a file that cannot be read changes nothing.
    std::optional<ByteString> bytes = ReadFileDenyWrite(choice->path);
    if (!bytes) {
      ShowFileError(L"Cannot open file", choice->path, ::GetLastError());
      return;
    }
    try {
      encoded = Base64EncodeBytes(*bytes);
    } catch (const std::exception&) {
      window_.Ask(L"B64 encoder", L"Error occurred", L"File cannot be encoded.", kIconError, kButtonOk);
      return;
    }
    bytes.reset();
    window_.memo.SetText(std::move(encoded));
    window_.memo.SetSel(0, 0);
  }
  // The format stays: the text is written as the previous document was.
  document_.SetFileName({});
  updateFileInfo_();
  window_.memo.SetModified(true);
  window_.updateCursorInfo();
  window_.updateTextInfo();
}

void Base64Files::UtlDecodeB64tofileClick() {
  if (window_.memo.Empty()) return;
  FileDialogRequest request = AnyFileRequest();
  request.confirmOverwrite = true;
  auto choice = window_.dialogs.SaveFile(window_.window(), request);
  if (!choice) return;
  WaitCursor wait;
  ByteString decoded;
  try {
    // The whole text, whatever is selected, and whatever the document's encoding.
    window_.memo.ReadText([&](std::u16string_view text) { decoded = Base64DecodeBytes(ansi_.Encode(text)); });
  } catch (const std::exception&) {
    // Nothing is written: the user may have agreed to replace a file already.
    window_.Ask(L"B64 decoder", L"Error occurred", L"File cannot be decoded.", kIconError, kButtonOk);
    return;
  }
  // A failed write leaves an existing file as it was.
  if (const SaveResult saved = SaveFileSafely(choice->path, decoded); !saved)
    ShowFileError(L"Cannot create file", choice->path, saved.error);
}

}  // namespace kelp
