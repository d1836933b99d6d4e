/*
 * Draws a flat button in a child window and calls onClick when the left button goes down and up
 * inside it, or when BM_CLICK arrives. WindowProc binds the window to its object from WM_NCCREATE
 * to WM_NCDESTROY, so the object must keep its address for that time. The mouse handlers only
 * change hot_ and pressed_ and ask for a repaint; Paint derives the look from these two.
 */
#include "app/widgets/speed_button.h"

#include <commctrl.h>

#include "platform/guards.h"

namespace kelp {
namespace {

// The halves are signed: while the mouse is captured it can be left of or above the button, and
// 0xFFFB then means -5, not 65531.
POINT PointOfMouse(LPARAM lParam) { return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

}  // namespace

void SpeedButton::Create(HWND parent, const SpeedButtonDesign& design, HIMAGELIST pictures, HFONT font,
                         COLORREF textColor, HWND toolTip, std::function<void(HDC, POINT)> paintBeneath) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // The first button registers the window class, and later ones find it.
  if (!::GetClassInfoExW(instance, kSpeedButtonClass, &existing)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kSpeedButtonClass;
    ::RegisterClassExW(&wc);
  }
  // All fields are set before the window is made, because its first messages arrive while
  // CreateWindowExW is still running. The picture list and font must stay valid as long as the
  // button paints.
  design_ = design;
  pictures_ = pictures;
  font_ = font;
  textColor_ = textColor;
  paintBeneath_ = std::move(paintBeneath);
  const RECT& r = design.place;
  window_ = ::CreateWindowExW(0, kSpeedButtonClass, design.caption.c_str(), WS_CHILD | WS_VISIBLE, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(design.id)), instance, this);
  if (toolTip && window_ && !design.hint.empty()) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The tool is identified by the button's window, and the tooltip subclasses it to see the
    // mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    tool.lpszText = design_.hint.data();
    ::SendMessageW(toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

LRESULT CALLBACK SpeedButton::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* button = static_cast<SpeedButton*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(button));
    // Set here already, since the handlers use window_ before CreateWindowExW has returned it.
    button->window_ = window;
  }
  auto* button = reinterpret_cast<SpeedButton*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!button) return ::DefWindowProcW(window, message, wParam, lParam);
  // The last message a window gets: both links are cut, so neither side keeps a stale pointer.
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    button->window_ = nullptr;
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  return button->HandleMessage(message, wParam, lParam);
}

LRESULT SpeedButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (std::optional<LRESULT> result = Dispatch(message, lParam)) return *result;
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

// Each message to its handler; a handler that gives nothing leaves the message to the default handling.
std::optional<LRESULT> SpeedButton::Dispatch(UINT message, LPARAM lParam) {
  switch (message) {
    // Claims the background as erased, which avoids flicker; Paint brings its own through
    // paintBeneath_.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return OnPaint();
    case WM_MOUSEMOVE: return OnMouseMove(PointOfMouse(lParam));
    case WM_MOUSELEAVE: SetHot(false); return 0;
    case WM_LBUTTONDOWN: return OnLeftButtonDown();
    case WM_LBUTTONUP: return OnLeftButtonUp(PointOfMouse(lParam));
    case WM_CAPTURECHANGED: return OnCaptureChanged();
    case BM_CLICK: return OnClick();
  }
  return std::nullopt;
}

std::optional<LRESULT> SpeedButton::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(window_, &ps);
  Paint(dc);
  ::EndPaint(window_, &ps);
  return 0;
}

std::optional<LRESULT> SpeedButton::OnMouseMove(POINT point) {
  if (!hot_) {
    // A leave request is used up once it fires, so it is made again whenever the mouse comes back.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
    ::TrackMouseEvent(&track);
  }
  SetHot(Contains(point));
  return 0;
}

std::optional<LRESULT> SpeedButton::OnLeftButtonDown() {
  pressed_ = true;
  ::SetCapture(window_);
  ::InvalidateRect(window_, nullptr, FALSE);
  return 0;
}

std::optional<LRESULT> SpeedButton::OnLeftButtonUp(POINT point) {
  if (!pressed_) return 0;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. The click comes last, so
  // a handler that opens a dialog leaves the button drawn as released.
  pressed_ = false;
  ::ReleaseCapture();
  ::InvalidateRect(window_, nullptr, FALSE);
  if (Contains(point)) return OnClick();
  return 0;
}

std::optional<LRESULT> SpeedButton::OnCaptureChanged() {
  // Capture lost to another window abandons the press, so a later button-up does not click.
  pressed_ = false;
  ::InvalidateRect(window_, nullptr, FALSE);
  return 0;
}

std::optional<LRESULT> SpeedButton::OnClick() {
  if (onClick) onClick();
  return 0;
}

bool SpeedButton::Contains(POINT point) const {
  RECT client;
  ::GetClientRect(window_, &client);
  return ::PtInRect(&client, point) != FALSE;
}

void SpeedButton::SetHot(bool hot) {
  if (hot == hot_) return;
  hot_ = hot;
  ::InvalidateRect(window_, nullptr, FALSE);
}

void SpeedButton::Paint(HDC dc) {
  RECT client;
  ::GetClientRect(window_, &client);
  if (paintBeneath_) {
    // The button's corner in the parent's coordinates, so that the callback can draw the matching
    // piece of the parent's background.
    POINT origin{0, 0};
    ::MapWindowPoints(window_, ::GetParent(window_), &origin, 1);
    paintBeneath_(dc, origin);
  }
  // Pressed but dragged outside looks raised again, as letting go there does nothing.
  if (pressed_ && hot_)
    ::DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
  else if (hot_ || pressed_)
    ::DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
  const int shift = pressed_ && hot_ ? 1 : 0;

  int pictureWidth = 0;
  if (pictures_ && design_.picture >= 0) {
    int cx = 0, cy = 0;
    ::ImageList_GetIconSize(pictures_, &cx, &cy);
    // The width also serves as the height below, the pictures being square.
    pictureWidth = cx;
  }
  SIZE text{0, 0};
  SelectedObject font(dc, font_);
  if (!design_.caption.empty())
    ::GetTextExtentPoint32W(dc, design_.caption.c_str(), static_cast<int>(design_.caption.size()), &text);
  const int gap = pictureWidth > 0 && text.cx > 0 ? 4 : 0;
  // In a client area 80 wide, a 16 pixel picture and 36 pixel text take 56 with the gap, so the
  // picture starts at 12 and the text at 32; pressed, both move by one.
  int left = (client.right - (pictureWidth + gap + text.cx)) / 2 + shift;
  if (pictureWidth > 0) {
    const int top = (client.bottom - pictureWidth) / 2 + shift;
    ::ImageList_Draw(pictures_, design_.picture, dc, left, top, ILD_TRANSPARENT);
    left += pictureWidth + gap;
  }
  if (text.cx > 0) {
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, textColor_);
    ::TextOutW(dc, left, (client.bottom - text.cy) / 2 + shift, design_.caption.c_str(),
               static_cast<int>(design_.caption.size()));
  }
}

}  // namespace kelp
