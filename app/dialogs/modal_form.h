// A window of the program besides the main one (About, quick help): created
// for one showing, shown modally over its owner, gone when it closes. The
// keys pressed in it reach FormKeyDown first, as the main window's do.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "core/view/dpi_scale.h"
#include "platform/display/font.h"
#include "platform/handles.h"

namespace kelp {

struct FormDesign {
  const wchar_t* className;
  std::wstring caption;
  DWORD style;
  DWORD exStyle;
  SIZE clientSize;  // in pixels at 96 dpi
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
  // The screen's scale, which the window is laid out for: it opens centred on that screen.
  int Dpi() const { return dpi_; }
  // A size of the design, in pixels at 96 dpi, at the window's scale.
  int Scale(int designPixels) const { return ScaleForDpi(designPixels, dpi_); }

 protected:
  void SetColor(COLORREF color);
  // A font of the design, its height in pixels at 96 dpi (negative: the character height).
  Font MakeFont(const wchar_t* name, int designHeight, std::uint8_t style = 0) const;
  // The client size the window is created with, for a form laid out from its
  // measured contents: in pixels at the window's scale, not the design's.
  void SetClientSize(SIZE size) {
    design_.clientSize = size;
    clientSizeScaled_ = true;
  }
  virtual void FormCreate() {}
  virtual void FormShow() {}
  // True when the key was handled and goes no further.
  virtual bool FormKeyDown(WORD /*key*/) { return false; }
  virtual std::optional<LRESULT> HandleMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return std::nullopt;
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Respond(UINT message, WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> OnEraseBackground(HDC dc);
  std::optional<LRESULT> OnActivate(WORD state);
  std::optional<LRESULT> OnKeyDown(WORD key);
  void ReleaseOwner();

  FormDesign design_;
  int dpi_ = ScreenPixelsPerInch();
  bool clientSizeScaled_ = false;
  BrushHandle background_;
  WindowHandle window_;
  HWND disabledOwner_ = nullptr;  // the owner this window disabled while modal
};

}  // namespace kelp
