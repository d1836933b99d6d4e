/*
 * Builds and paints a small modal window whose labels and buttons stand over a background drawn by
 * the form itself. FormCreate makes the pictures, labels and buttons once the window handle
 * exists; FormShow then asks for blur behind the window, and the answer chooses between glass and
 * a flat colour. ApplyGlassFrame combines that choice with the desktop's current state into
 * glassPainted_, which tells Paint whether to fill the margins black. Clicks arrive through
 * OnCommand or a button's onClick and end in Open, which hands an address to the opener given at
 * construction.
 */
#include "app/dialogs/about_form.h"

#include <commctrl.h>
#include <dwmapi.h>

#include "app/widgets/picture_strip.h"
#include "core/about/about_texts.h"
#include "core/about/scrambled_store.h"
#include "platform/guards.h"
#include "platform/shell/machine_identifier.h"
#include "platform/text/system_code_page.h"
#include "platform/text/text_convert.h"
#include "resources/picture_ids.h"

namespace kelp {
namespace {

constexpr COLORREF kAboutColor = RGB(73, 50, 35);
constexpr COLORREF kFlatColor = RGB(240, 240, 240);
constexpr COLORREF kGoldColor = RGB(45, 22, 0);
constexpr COLORREF kPanelColor = RGB(172, 167, 162);
constexpr COLORREF kLabelTextColor = RGB(1, 1, 1);
constexpr COLORREF kButtonTextColor = RGB(75, 75, 75);
constexpr RgbColor kGradientLight{241, 240, 239};
constexpr RgbColor kGradientDark{172, 167, 162};
// Left, top, right and bottom in design units. The right and bottom edges come to 400 and 170, the
// size given to ModalForm, so the panel fills the lower right corner.
constexpr RECT kBakPanel{150, 60, 150 + 250, 60 + 110};
constexpr POINT kBakImagePlace{2, 2};  // in the panel
// Placed at 2, 2 this covers 200 × 100 of the 250 × 110 panel, which leaves 48 units of panel
// colour on the right and 8 at the bottom.
constexpr SIZE kBakImageSize{200, 100};
constexpr POINT kIconImagePlace{13, 15};
constexpr POINT kTarnImagePlace{354, 6};
constexpr MARGINS kGlassMargins{50, 50, 0, 25};  // left, right, top, bottom
constexpr int kHomePicture = 0, kDonatePicture = 1, kContactPicture = 2;


std::wstring StoredText(ScrambledRole role) { return ToWide(DecodeConstantText(role, SystemCodePage())); }

// dwmapi is looked up by name, so that the program also starts where it is missing.
template <typename Function>
Function DwmFunction(const ModuleHandle& dwm, const char* name) {
  // A missing library and a missing function both give null, so callers need one test. The pointer
  // is good only while the library stays loaded: a caller must keep its ModuleHandle until after
  // the call.
  return dwm ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(dwm.get(), name))) : nullptr;
}

}  // namespace

long EnableBlurBehind(HWND window, bool enable, HRGN region, DWORD flags, bool transitionOnMaximized) {
  ModuleHandle dwm(::LoadLibraryW(L"dwmapi.dll"));
  using Function = HRESULT(WINAPI*)(HWND, const DWM_BLURBEHIND*);
  const auto blur = DwmFunction<Function>(dwm, "DwmEnableBlurBehindWindow");
  if (!blur) return -1;
  DWM_BLURBEHIND request{flags, enable ? TRUE : FALSE, region, transitionOnMaximized ? TRUE : FALSE};
  return static_cast<long>(blur(window, &request));
}

BitmapHandle PaintGradient(RgbColor c1, RgbColor c2, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down: row y is the picture's row y
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  BitmapHandle picture(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!picture || !bits) return picture;
  // Rows of a DIB start at multiples of four bytes. A width of 250 needs 750 bytes, and (750 + 3)
  // & ~3 gives 752, so two bytes of padding end each row; a width of 200 needs exactly 600.
  const std::size_t stride = static_cast<std::size_t>((width * 3 + 3) & ~3);
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint8_t*>(bits) + stride * static_cast<std::size_t>(y);
    for (int x = 0; x < width; ++x) {
      const RgbColor pixel = GradientPixel(c1, c2, x, y, width, height);
      // A 24-bit DIB stores each pixel as blue, green, red.
      row[x * 3] = pixel.blue;
      row[x * 3 + 1] = pixel.green;
      row[x * 3 + 2] = pixel.red;
    }
  }
  ::GdiFlush();
  return picture;
}

AboutForm::AboutForm(BrowserOpener openInBrowser)
    : ModalForm({kAboutFormClass, L"About...", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, {400, 170},
                 kAboutColor}),
      openInBrowser_(std::move(openInBrowser)),
      font_(MakeFont(L"Tahoma", -11)),
      productFont_(MakeFont(L"Arial", -17, kFontBold | kFontItalic)),
      buttonFont_(MakeFont(L"Arial", -10)) {}

// Scales the edges, not the width and height, so rectangles that share an edge in the design still
// share it after rounding. The gold strip (0 + 170) and the panel (60 + 110) both end at
// Scale(170).
RECT AboutForm::At(int left, int top, int width, int height) const {
  return {Scale(left), Scale(top), Scale(left + width), Scale(top + height)};
}

// The panel is only painted and is no window, so its contents are children of the form and need
// form coordinates: InPanel(9, 79, 90, 25) is At(159, 139, 90, 25).
RECT AboutForm::InPanel(int left, int top, int width, int height) const {
  return At(kBakPanel.left + left, kBakPanel.top + top, width, height);
}

// The label does not own the font it is sent, so the font must outlive it; the callers pass fonts
// held as members. SS_NOPREFIX keeps an ampersand in the text from becoming an underline.
HWND AboutForm::Label(int id, const std::wstring& text, RECT place, DWORD style, HFONT font) {
  HWND label = ::CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX | style,
                                 place.left, place.top, place.right - place.left, place.bottom - place.top, Handle(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                 nullptr);
  ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return label;
}

void AboutForm::FormCreate() {
  HWND window = Handle();
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
  // OnLabelColors hands this brush to the system, which does not free it, so it is kept for as
  // long as the panel may be painted.
  goldBrush_.reset(::CreateSolidBrush(kGoldColor));
  buttonPictures_.reset(LoadScaledPictureStrip(IDB_FORM_BUTTONS, 16, Dpi()));
  iconImage_.reset(LoadScaledPictureStrip(IDB_ABOUT_ICON, 128, Dpi()));
  tarnImage_.reset(LoadScaledPictureStrip(IDB_ABOUT_TARN, 48, Dpi()));

  const AboutTexts texts = MakeAboutTexts(SystemCodePage());
  // The call below takes a width and a height. Right and bottom serve as these only because left
  // and top are 0; a strip placed elsewhere would need the differences.
  const RECT gold = At(0, 0, 12, 170);
  ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, gold.left, gold.top, gold.right, gold.bottom, window,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kGoldPanelId)), instance, nullptr);
  // Without SS_NOTIFY a static control sends no STN_CLICKED, and OnCommand would not hear of a
  // click on this link.
  Label(kTarnLabelId, ToWide(texts.makerLink), At(14, 151, 130, 20), SS_CENTERIMAGE | SS_NOTIFY, font_.Handle());
  Label(kProdNameLabelId, ToWide(texts.productName), At(131, 6, 225, 45), SS_CENTERIMAGE, productFont_.Handle());
  Label(kInfoLabelId, ToWide(texts.info), InPanel(15, 13, 220, 60), 0, font_.Handle());

  toolTip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                               0, 0, window, nullptr, instance, nullptr);
  // Lets a button draw the form's own background behind itself. The lambda holds this, which stays
  // valid because the buttons are members of the form.
  auto beneath = [this](HDC dc, POINT origin) { Paint(dc, origin); };
  struct Row {
    SpeedButton& button;
    SpeedButtonDesign design;
    void (AboutForm::*click)();
  };
  for (Row row : {
           Row{homeBt_, {kHomeBtId, InPanel(9, 79, 90, 25), L"Home", kHomePicture, ToWide(texts.homeHint)},
               &AboutForm::HomeBtClick},
           Row{donateBt_, {kDonateBtId, InPanel(105, 79, 90, 25), L"Donate", kDonatePicture, ToWide(texts.donateHint)},
               &AboutForm::DonateBtClick},
           Row{contactBt_, {kContactBtId, InPanel(201, 79, 40, 25), L"", kContactPicture, ToWide(texts.contactHint)},
               &AboutForm::ContactBtClick},
       }) {
    // The strip, the font and the tooltip window are passed in here, so they have to be made
    // before this loop.
    row.button.Create(window, row.design, buttonPictures_.get(), buttonFont_.Handle(), kButtonTextColor, toolTip_,
                      beneath);
    // The member pointer is copied into the lambda because row ends with each pass of the loop.
    row.button.onClick = [this, click = row.click] { (this->*click)(); };
  }
}

void AboutForm::FormShow() {
  RECT client;
  ::GetClientRect(Handle(), &client);
  // Covers the top band between the side margins: with a client width of 400 at scale 1, x from 50
  // to 350 and y from 0 to 50. The form keeps ownership and frees the region on return.
  GdiHandle<HRGN> region(::CreateRectRgn(Scale(50), 0, client.right - Scale(50), Scale(50)));
  const long result = enableBlurBehind ? enableBlurBehind(Handle(), true, region.get(), 3, false) : -1;
  // A failed call still means a system that composes windows: the frame stays glass.
  glassFrame_ = result != -1;
  // This has to follow the assignment of glassFrame_ and come before the repaint requested at the
  // end, which fills with the form's colour.
  if (!glassFrame_) SetColor(kFlatColor);
  ::ShowWindow(::GetDlgItem(Handle(), kGoldPanelId), glassFrame_ ? SW_SHOW : SW_HIDE);
  ApplyGlassFrame();
  // Made at the scaled size, since Paint copies it pixel for pixel without stretching.
  bakImage_ = PaintGradient(kGradientLight, kGradientDark, Scale(kBakImageSize.cx), Scale(kBakImageSize.cy));
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

MARGINS AboutForm::ScaledGlassMargins() const {
  return {Scale(kGlassMargins.cxLeftWidth), Scale(kGlassMargins.cxRightWidth), 0, Scale(kGlassMargins.cyBottomHeight)};
}

// Brings the frame in line with glassFrame_ and the desktop's present state. It runs at showing
// and again whenever composition is switched; callers invalidate the window afterwards, as Paint
// depends on the result.
void AboutForm::ApplyGlassFrame() {
  ModuleHandle dwm(::LoadLibraryW(L"dwmapi.dll"));
  using IsEnabled = HRESULT(WINAPI*)(BOOL*);
  using Extend = HRESULT(WINAPI*)(HWND, const MARGINS*);
  const auto isEnabled = DwmFunction<IsEnabled>(dwm, "DwmIsCompositionEnabled");
  const auto extend = DwmFunction<Extend>(dwm, "DwmExtendFrameIntoClientArea");
  BOOL composing = FALSE;
  // Glass shows only while the desktop composes; elsewhere the frame stays as it is.
  const bool glass = glassFrame_ && isEnabled && extend && SUCCEEDED(isEnabled(&composing)) && composing;
  // The frame is touched when glass is wanted or was there before. If composition stops, glass is
  // false while glassPainted_ is still true, so zero margins are sent once; after that both are
  // false and nothing more is sent.
  if (glass || glassPainted_) {
    const MARGINS none{0, 0, 0, 0};
    const MARGINS margins = ScaledGlassMargins();
    if (extend) extend(Handle(), glass ? &margins : &none);
  }
  glassPainted_ = glass;
}

// The origin is the client point that lies at 0, 0 of the device context. Erasing passes 0, 0; a
// context whose corner is at 159, 139 turns a 400 × 170 client into -159, -139, 241, 31, so the
// same drawing lines up there. The order matters, as later parts cover earlier ones.
void AboutForm::Paint(HDC dc, POINT origin) {
  RECT client;
  ::GetClientRect(Handle(), &client);
  ::OffsetRect(&client, -origin.x, -origin.y);
  BrushHandle back(::CreateSolidBrush(Color()));
  ::FillRect(dc, &client, back.get());
  if (glassPainted_) {
    // Black is what the system shows as glass.
    HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    // The strips derive from the shifted client rectangle and need no further offset. The panel
    // drawn later covers the lower part of the right strip and the bottom strip from x 150
    // onwards.
    const MARGINS margins = ScaledGlassMargins();
    const RECT left{client.left, client.top, client.left + margins.cxLeftWidth, client.bottom};
    const RECT right{client.right - margins.cxRightWidth, client.top, client.right, client.bottom};
    const RECT bottom{client.left, client.bottom - margins.cyBottomHeight, client.right, client.bottom};
    for (const RECT& r : {left, right, bottom}) ::FillRect(dc, &r, black);
  }
  if (iconImage_)
    ::ImageList_Draw(iconImage_.get(), 0, dc, Scale(kIconImagePlace.x) - origin.x,
                     Scale(kIconImagePlace.y) - origin.y, ILD_TRANSPARENT);
  if (tarnImage_)
    ::ImageList_Draw(tarnImage_.get(), 0, dc, Scale(kTarnImagePlace.x) - origin.x,
                     Scale(kTarnImagePlace.y) - origin.y, ILD_TRANSPARENT);

  RECT panel = At(kBakPanel.left, kBakPanel.top, kBakPanel.right - kBakPanel.left, kBakPanel.bottom - kBakPanel.top);
  ::OffsetRect(&panel, -origin.x, -origin.y);
  BrushHandle panelBrush(::CreateSolidBrush(kPanelColor));
  ::FillRect(dc, &panel, panelBrush.get());
  ::DrawEdge(dc, &panel, BDR_SUNKENINNER, BF_RIGHT | BF_BOTTOM);
  if (bakImage_) {
    // The context is declared before the selection, so the selection is destroyed first and the
    // bitmap is not left in a deleted context.
    MemoryDC memory(::CreateCompatibleDC(dc));
    SelectedObject picture(memory.get(), bakImage_.get());
    const SIZE size = BakImageSize();
    ::BitBlt(dc, panel.left + Scale(kBakImagePlace.x), panel.top + Scale(kBakImagePlace.y), size.cx, size.cy,
             memory.get(), 0, 0, SRCCOPY);
  }
}

// Each message to its handler; a handler that gives nothing leaves the message to the form's handling.
std::optional<LRESULT> AboutForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Returning 1 tells the system that the background is already erased.
    case WM_ERASEBKGND: Paint(reinterpret_cast<HDC>(wParam), {0, 0}); return 1;
    case WM_CTLCOLORSTATIC: return OnLabelColors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR: return OnSetCursor(reinterpret_cast<HWND>(wParam));
    case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_DWMCOMPOSITIONCHANGED: return OnCompositionChanged();
  }
  return std::nullopt;
}

std::optional<LRESULT> AboutForm::OnLabelColors(HDC dc, HWND label) {
  const int id = ::GetDlgCtrlID(label);
  // The strip has no text, so the brush returned here is all that colours it.
  if (id == kGoldPanelId) return reinterpret_cast<LRESULT>(goldBrush_.get());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, id == kInfoLabelId ? RGB(0, 0, 0) : kLabelTextColor);
  // With a null brush the label fills nothing, and the background painted by the form shows
  // through behind the letters.
  return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
}

std::optional<LRESULT> AboutForm::OnSetCursor(HWND under) {
  if (under != ::GetDlgItem(Handle(), kTarnLabelId)) return std::nullopt;
  ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  // TRUE ends the handling of the message; otherwise the default cursor would replace the hand.
  return TRUE;
}

std::optional<LRESULT> AboutForm::OnCommand(WORD id, WORD code) {
  if (id != kTarnLabelId || code != STN_CLICKED) return std::nullopt;
  TarnLabelClick();
  return 0;
}

std::optional<LRESULT> AboutForm::OnCompositionChanged() {
  ApplyGlassFrame();
  ::InvalidateRect(Handle(), nullptr, TRUE);
  // Leaves the message to the form as well, although it has been acted on here.
  return std::nullopt;
}

void AboutForm::Open(const std::wstring& address) {
  // The click shows as done before the browser takes its time to start.
  ::UpdateWindow(Handle());
  // With an empty opener a click does nothing further.
  if (openInBrowser_) openInBrowser_(address);
}

void AboutForm::TarnLabelClick() { Open(StoredText(ScrambledRole::MakerWebAddress)); }

void AboutForm::HomeBtClick() { Open(StoredText(ScrambledRole::HomePageAddress)); }

void AboutForm::DonateBtClick() { Open(StoredText(ScrambledRole::DonationPageAddress)); }

// Unlike the other links, this address is composed at each click from the machine identifier and
// the code page.
void AboutForm::ContactBtClick() {
  Open(ToWide(ContactRequestAddress(BuildMachineIdentifier(), SystemCodePage())));
}

// Coordinates are pixels of the scaled picture, not design units. CLR_INVALID stands for a missing
// picture and, from GetPixel, for a point outside it.
COLORREF AboutForm::BakImagePixel(int x, int y) const {
  if (!bakImage_) return CLR_INVALID;
  MemoryDC memory(::CreateCompatibleDC(nullptr));
  SelectedObject picture(memory.get(), bakImage_.get());
  return ::GetPixel(memory.get(), x, y);
}

// Reads the size from the bitmap itself, so Paint copies exactly what was made; without a picture
// it is 0 × 0.
SIZE AboutForm::BakImageSize() const {
  BITMAP info{};
  if (!bakImage_ || !::GetObjectW(bakImage_.get(), sizeof info, &info)) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

}  // namespace kelp
