// A window of the program besides the main one (About, quick help): created
// for one showing, shown modally over its owner, gone when it closes. The
// keys pressed in it reach FormKeyDown first, as the main window's do.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/handles.h"

namespace kelp {

struct FormDesign {
  const wchar_t* className;
  std::wstring caption;
  DWORD style;
  DWORD exStyle;
  SIZE clientSize;
  COLORREF color;
};

class ModalForm {
 public:
  explicit ModalForm(FormDesign design) : design_(std::move(design)) {}
  virtual ~ModalForm() { Close(); }
  ModalForm(const ModalForm&) = delete;
  ModalForm& operator=(const ModalForm&) = delete;

  // Creates the window hidden, centred on the screen (FormCreate runs).
  void Create(HWND owner);
  // Shows it (FormShow runs) and returns at once.
  void Show();
  // Creates and shows it as needed, then returns when it has closed. The owner
  // takes no input meanwhile and is active again afterwards.
  void ShowModal(HWND owner);
  // As the close button of its title bar.
  void Close();

  HWND Handle() const { return window_.get(); }
  bool IsOpen() const { return static_cast<bool>(window_); }
  const std::wstring& Caption() const { return design_.caption; }
  COLORREF Color() const { return design_.color; }

 protected:
  void SetColor(COLORREF color);
  // The client size the window is created with, for a form laid out from its measured contents.
  void SetClientSize(SIZE size) { design_.clientSize = size; }
  virtual void FormCreate() {}
  virtual void FormShow() {}
  // True when the key was handled and goes no further.
  virtual bool FormKeyDown(WORD /*key*/) { return false; }
  virtual std::optional<LRESULT> HandleMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return std::nullopt;
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void ReleaseOwner();

  FormDesign design_;
  BrushHandle background_;
  WindowHandle window_;
  HWND disabledOwner_ = nullptr;  // the owner this window disabled while modal
};

}  // namespace kelp
