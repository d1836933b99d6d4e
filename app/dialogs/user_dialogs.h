// Every modal question and dialog of the main window goes through this seam,
// so that tests can give the answers.
#pragma once

#include <windows.h>
// Before the seam's ChooseFont and ChooseColor: the header renames them by
// macro, and every file must see the same names whatever it included first.
#include <commdlg.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/printing.h"

namespace kelp {

class Font;
class FindDialog;
class ModalForm;

struct FileType {
  std::wstring name;  // "Text files (*.txt)"
  std::wstring mask;  // "*.txt"
};

struct FileDialogRequest {
  std::wstring folder;    // offered folder; empty for none
  std::wstring fileName;  // offered name without folder
  std::vector<FileType> types;
  int typeIndex = 1;            // 1-based, the type chosen last
  bool confirmOverwrite = false;
};

struct FileChoice {
  std::wstring path;
  int typeIndex = 1;
};

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // The task dialog service: button set and result numbers of platform/display/task_dialog.h.
  virtual int TaskDialog(HWND owner, const std::wstring& title, const std::wstring& instruction,
                         const std::wstring& content, int icon, std::uint8_t buttons) = 0;
  // A plain message box with the application title and an OK button.
  virtual void Message(HWND owner, const std::wstring& text) = 0;
  // The standard confirmation box (caption "Confirm", Yes and No); true for Yes.
  virtual bool Confirm(HWND owner, const std::wstring& text) = 0;
  virtual std::optional<FileChoice> OpenFile(HWND owner, const FileDialogRequest& request) = 0;
  virtual std::optional<FileChoice> SaveFile(HWND owner, const FileDialogRequest& request) = 0;
  // The report of an error that escaped a command.
  virtual void Error(HWND owner, const std::wstring& message) = 0;
  // A one-line input box; false when cancelled.
  virtual bool InputQuery(HWND owner, const std::wstring& caption, const std::wstring& prompt,
                          std::wstring& value) = 0;

  // --- find and replace, font dialog
  // Shows a find or replace dialog, which stays open beside its owner, or
  // brings it to the front when it is open; true when it was newly shown.
  virtual bool ShowFindDialog(HWND /*owner*/, FindDialog& /*dialog*/) { return false; }
  // Closes the dialog when it is open.
  virtual void CloseFindDialog(FindDialog& /*dialog*/) {}
  // The font dialog, offered `font`; true when the user confirmed, `font` then holds the choice.
  virtual bool ChooseFont(HWND /*owner*/, Font& /*font*/) { return false; }
  // --- printing
  // The print dialog: the chosen printer, ready for a job; nullptr when cancelled.
  virtual std::unique_ptr<PrintDevice> PrintDialog(HWND /*owner*/) { return nullptr; }
  // The page-setup dialog for that printer, filled with the margins in the
  // locale's units; nullopt when cancelled.
  virtual std::optional<PageSetupChoice> PageSetupDialog(HWND /*owner*/, PrintDevice& /*printer*/,
                                                         const PageMargins& /*margins*/, PageUnits /*units*/) {
    return std::nullopt;
  }
  // --- preference prompts, the About and help windows
  // The colour dialog, fully open, solid colours only; customColors holds its
  // custom colours as lines "ColorA=..." with CR LF after each. False when
  // cancelled; both values are then as they were.
  virtual bool ChooseColor(HWND owner, COLORREF& color, std::wstring& customColors);
  // Shows a window of the program modally and returns when it has closed.
  virtual void ShowModal(HWND owner, ModalForm& form);
};

// The real dialogs of the system.
class SystemDialogs final : public UserDialogs {
 public:
  int TaskDialog(HWND owner, const std::wstring& title, const std::wstring& instruction,
                 const std::wstring& content, int icon, std::uint8_t buttons) override;
  void Message(HWND owner, const std::wstring& text) override;
  bool Confirm(HWND owner, const std::wstring& text) override;
  std::optional<FileChoice> OpenFile(HWND owner, const FileDialogRequest& request) override;
  std::optional<FileChoice> SaveFile(HWND owner, const FileDialogRequest& request) override;
  bool InputQuery(HWND owner, const std::wstring& caption, const std::wstring& prompt,
                  std::wstring& value) override;
  void Error(HWND owner, const std::wstring& message) override;

  // --- find and replace, font dialog
  bool ShowFindDialog(HWND owner, FindDialog& dialog) override;
  void CloseFindDialog(FindDialog& dialog) override;
  bool ChooseFont(HWND owner, Font& font) override;
  // --- printing
  std::unique_ptr<PrintDevice> PrintDialog(HWND owner) override;
  std::optional<PageSetupChoice> PageSetupDialog(HWND owner, PrintDevice& printer, const PageMargins& margins,
                                                 PageUnits units) override;
};

}  // namespace kelp
