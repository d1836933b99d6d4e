// The document in the editor: the file it came from and its format, the
// folders last used and the recent files. Open, Save, New, dropped files, the
// Format menu and the commands on the current file run here; LoadFile is the
// program's one reader and SaveFile its one writer.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window/window_services.h"
#include "app/widgets/popup_menu.h"
#include "core/commands/command_state.h"
#include "core/commands/commands.h"
#include "core/encoding/streamed_decoding.h"
#include "core/encoding/text_decoding.h"
#include "core/encoding/text_types.h"
#include "core/files/load_limits.h"
#include "core/files/unsaved_copy.h"
#include "platform/files/file_source.h"
#include "platform/shell/self_check.h"
#include "platform/text/system_code_page.h"

namespace kelp {

inline constexpr std::int64_t kLargeFileLimit = 26214400;

class Document {
 public:
  // What the document needs of the window beyond its services: the options
  // the Format menu and the folders' rules read and change, and the refreshes
  // and clean-ups that follow a load, a save or a wipe.
  struct Links {
    Options& options;
    const SystemCodePage& ansi;
    std::function<void()> updateFileInfo;
    std::function<void()> discardUnsavedCopy;
    std::function<void()> flushKeyboardMessages;
  };
  Document(const WindowServices& window, Links links) : window_(window), links_(std::move(links)) {}
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // --- opening
  void OpenBtClick();
  bool LoadFile(const std::wstring& path);
  // Loads the file and, when all of it is in the editor, names the document after it.
  bool OpenFile(const std::wstring& path, bool addRecent);
  // The largest file and text a load takes, from this process's address space; tests lower them.
  LoadLimits loadLimits = ProcessLoadLimits();
  static LoadLimits ProcessLoadLimits();

  // --- saving
  void SaveBtClick();
  void SaveAsBtClick();
  // The Save and Save As commands; true when the document was written.
  bool SaveCommand();
  bool SaveAsCommand();
  bool SaveFile(const std::wstring& path);
  // Save As runs only while this passes; tests of an unstamped build give their own.
  std::function<bool()> integrityCheck = ProgramImageIsIntact;

  // --- a new document, recent and dropped files, and the question before the text goes
  void NewBtClick();
  void FormDropFiles(HDROP drop);
  void AddRecentFile(const std::wstring& path);
  void RecentFilesPopupPopup(PopupMenu& menu);  // fills the menu as it opens
  void RecentFilesItemClick(MenuItem& item);
  void CoRememberlastdirectoryClick();
  void CoRememberrecentlyfilesClick();
  // Whether a right click on Open shows the recent files.
  bool RecentFilesOnOpenBt() const { return recentFilesOnOpenBt_; }
  void ShowRecentFilesOnOpenBt() { recentFilesOnOpenBt_ = links_.options.rememberRecentFiles; }
  int AskSaveChanges();
  // Asks about unsaved changes before the text is replaced; false stops the command.
  bool KeepChangesBeforeReplacing(bool askWhenEmpty);
  // A copy of unsaved text comes back: modified, under its old name.
  void RestoreUnsavedCopy(const UnsavedCopy& copy);

  // --- the Format menu
  void FormatTextClick(Command clicked);
  void EncClick(Command clicked);
  void EncUseBomClick();
  void FmtOemClick();
  void FmtUseTabClick();
  void FmtUseSpcClick();

  // --- delete, wipe and rename of the current file
  void UtlDeletefileClick();
  void UtlWipefileClick();
  void UtlRenamefileClick();

  // --- the document's values
  const std::wstring& FileName() const { return FileName_; }
  void SetFileName(std::wstring name) { FileName_ = std::move(name); }
  const DocumentFormat& CurrentFormat() const { return format_; }
  void SetDocumentFormat(const DocumentFormat& format) { format_ = format; }
  // Read from and written to the settings.
  std::wstring LastOpenDir_;
  std::wstring LastSaveDir_;
  std::optional<std::vector<std::u16string>> RecentFiles_;
  std::wstring DesktopDir_;  // ends with a backslash

 private:
  int Ask(const std::wstring& title, const std::wstring& instruction, const std::wstring& content, int icon,
          std::uint8_t buttons) const {
    return window_.Ask(title, instruction, content, icon, buttons);
  }
  HWND Window() const { return window_.window(); }
  void UpdateDocumentInfo() const;  // the file's panel and the text's

  // opening
  bool AskLargeFile(std::int64_t size);
  void ShowNotEncodedAs(TextEncoding encoding);
  void ShowNotValidUtf8();
  void ShowPartlyLoaded(TextCut cut);
  void ShowNotLoaded(const std::wstring& path);
  void ResetDocument();
  void FinishOpen(const std::wstring& path, bool addRecent);
  std::optional<FileByteSource> OpenForLoad(const std::wstring& path);
  bool ShowLoaded(LoadedText&& loaded);
  bool ReadOpened(std::optional<FileByteSource>& file, const std::wstring& path, std::optional<TextEncoding> forced);
  bool DecodeAndShow(std::optional<FileByteSource>& file, const std::wstring& path,
                     std::optional<TextEncoding> forced);
  // saving
  void FinishSave(const std::wstring& path);
  int AskUnicodeSave();
  // the Format menu
  bool ChooseFormat(Command clicked);  // true when the text counts as changed
  void MarkFormatChanged();
  void HookOemFilter();
  // the current file
  bool HasCurrentFile(const wchar_t* title);
  bool ConfirmFileRemoval(const wchar_t* notDeletedTitle, const std::wstring& question);
  void FinishFileRemoval();

  const WindowServices& window_;
  Links links_;
  std::wstring FileName_;
  DocumentFormat format_;
  bool oemFilterHooked_ = false;
  bool recentFilesOnOpenBt_ = false;
  // The file type each open dialog chose last, for as long as the program runs.
  int openTypeIndex_ = 1;
  int openVistaTypeIndex_ = 1;
};

}  // namespace kelp
