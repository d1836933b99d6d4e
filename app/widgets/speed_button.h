// A flat button of the About and help windows: picture and caption on what
// lies beneath it, a raised edge under the mouse and a sunken one while
// pressed, its hint in a tool tip. It takes no focus, so the window's keys
// stay the window's. BM_CLICK clicks it, as it does a system button.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <optional>
#include <string>

namespace kelp {

inline constexpr wchar_t kSpeedButtonClass[] = L"TSpeedButton";

struct SpeedButtonDesign {
  int id = 0;
  RECT place{};  // in the parent's client coordinates
  std::wstring caption;
  int picture = -1;  // in the picture list; -1 for none
  std::wstring hint;
};

class SpeedButton {
 public:
  SpeedButton() = default;
  SpeedButton(const SpeedButton&) = delete;
  SpeedButton& operator=(const SpeedButton&) = delete;

  // `paintBeneath` draws what the parent shows at the button's place, in the
  // button's own coordinates; the parent destroys the button with itself.
  void Create(HWND parent, const SpeedButtonDesign& design, HIMAGELIST pictures, HFONT font, COLORREF textColor,
              HWND toolTip, std::function<void(HDC, POINT origin)> paintBeneath);
  HWND Handle() const { return window_; }

  std::function<void()> onClick;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> Dispatch(UINT message, LPARAM lParam);
  std::optional<LRESULT> OnPaint();
  std::optional<LRESULT> OnMouseMove(POINT point);
  std::optional<LRESULT> OnLeftButtonDown();
  std::optional<LRESULT> OnLeftButtonUp(POINT point);
  std::optional<LRESULT> OnCaptureChanged();
  std::optional<LRESULT> OnClick();
  bool Contains(POINT point) const;  // a point in the button's client coordinates
  void Paint(HDC dc);
  void SetHot(bool hot);

  HWND window_ = nullptr;  // a child, destroyed with its parent
  SpeedButtonDesign design_;
  HIMAGELIST pictures_ = nullptr;
  HFONT font_ = nullptr;
  COLORREF textColor_ = 0;
  std::function<void(HDC, POINT)> paintBeneath_;
  bool hot_ = false;
  bool pressed_ = false;
};

}  // namespace kelp
