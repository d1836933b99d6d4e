// The About window: the program's title, version and information, links to
// the maker's pages and a contact request that carries the machine
// identifier. Where the desktop composes windows, part of its frame is glass.
#pragma once

#include <windows.h>
#include <uxtheme.h>

#include <functional>
#include <string>

#include "app/dialogs/modal_form.h"
#include "app/widgets/speed_button.h"
#include "core/about/gradient.h"
#include "platform/display/font.h"
#include "platform/handles.h"

namespace kelp {

inline constexpr wchar_t kAboutFormClass[] = L"TAboutForm";
inline constexpr int kTarnLabelId = 201;
inline constexpr int kProdNameLabelId = 202;
inline constexpr int kInfoLabelId = 203;
inline constexpr int kHomeBtId = 204;
inline constexpr int kDonateBtId = 205;
inline constexpr int kContactBtId = 206;
inline constexpr int kGoldPanelId = 207;

// DwmEnableBlurBehindWindow's result, or -1 when the system has no such function.
long EnableBlurBehind(HWND window, bool enable, HRGN region, DWORD flags, bool transitionOnMaximized);

// A picture of width × height, 24 bits per pixel, each pixel GradientPixel's.
BitmapHandle PaintGradient(RgbColor c1, RgbColor c2, int width, int height);

class AboutForm final : public ModalForm {
 public:
  // Every address of the window opens through this.
  using BrowserOpener = std::function<void(const std::wstring& address)>;
  explicit AboutForm(BrowserOpener openInBrowser);

  // The blur-behind call; tests stand in for the system's.
  std::function<long(HWND, bool, HRGN, DWORD, bool)> enableBlurBehind = EnableBlurBehind;

  void TarnLabelClick();
  void HomeBtClick();
  void DonateBtClick();
  void ContactBtClick();

  // How the last showing turned out.
  bool GlassFrame() const { return glassFrame_; }
  COLORREF BakImagePixel(int x, int y) const;
  SIZE BakImageSize() const;

 protected:
  void FormCreate() override;
  void FormShow() override;
  std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND Label(int id, const std::wstring& text, RECT place, DWORD style, HFONT font);
  // A place of the design at the window's scale; InPanel's are inside the background panel.
  RECT At(int left, int top, int width, int height) const;
  RECT InPanel(int left, int top, int width, int height) const;
  MARGINS ScaledGlassMargins() const;
  void ApplyGlassFrame();
  void Paint(HDC dc, POINT origin);
  void Open(const std::wstring& address);
  std::optional<LRESULT> OnLabelColors(HDC dc, HWND label);
  std::optional<LRESULT> OnSetCursor(HWND under);
  std::optional<LRESULT> OnCommand(WORD id, WORD code);
  std::optional<LRESULT> OnCompositionChanged();

  BrowserOpener openInBrowser_;
  Font font_;
  Font productFont_;
  Font buttonFont_;
  BrushHandle goldBrush_;
  ImageListHandle buttonPictures_;
  ImageListHandle iconImage_;
  ImageListHandle tarnImage_;
  BitmapHandle bakImage_;
  HWND toolTip_ = nullptr;  // a child of the window, destroyed with it
  SpeedButton homeBt_, donateBt_, contactBt_;
  bool glassFrame_ = false;
  bool glassPainted_ = false;  // the frame is glass now: its margins are painted black
};

}  // namespace kelp
