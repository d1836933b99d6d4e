// Every modal question and dialog of the main window goes through this seam,
// so that tests can give the answers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelp {

class Font;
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
  // The task dialog service: button set and result numbers of uVistaFuncs.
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
};

}  // namespace kelp
