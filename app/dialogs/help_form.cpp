/*
 * Shows the quick help in a window sized to its text. The constructor measures the lines in the
 * form's font and fixes the layout before the window is created; FormCreate places the label and
 * the close button by that layout. The label is owner-drawn: WM_DRAWITEM leads to DrawHelpText,
 * which repaints the background through Paint and then writes the lines in columns.
 */
#include "app/dialogs/help_form.h"

#include <commctrl.h>

#include "app/widgets/picture_strip.h"
#include "platform/display/text_measure.h"
#include "platform/guards.h"
#include "platform/text/text_convert.h"
#include "resources/picture_ids.h"

namespace kelp {
namespace {

constexpr COLORREF kHelpColor = RGB(210, 210, 210);
constexpr int kClosePicture = 3;  // in the form buttons' strip

// The layout in this font as the screen measures it, the same as the window's
// own device context does.
QuickHelpLayout MeasuredLayout(HFONT font, int dpi) {
  ScreenDC screen(::GetDC(nullptr));
  SelectedObject selected(screen.get(), font);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(screen.get(), &metrics);
  return LayOutQuickHelp(QuickHelpLines(), DcTextMeasure(screen.get()), metrics.tmHeight, dpi);
}

// The run is a view and need not end in a NUL, so its length is passed. The cast holds because
// wchar_t is 16 bits wide on Windows.
void DrawRun(HDC dc, int x, int y, std::u16string_view run) {
  ::TextOutW(dc, x, y, reinterpret_cast<const wchar_t*>(run.data()), static_cast<int>(run.size()));
}

}  // namespace

// The layout is measured with font_, so font_ must be declared before layout_: members are
// initialised in order of declaration, not in the order written here.
HelpForm::HelpForm()
    : ModalForm({kHelpFormClass, L"Quick help...", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME,
                 {344, 381}, kHelpColor}),
      font_(MakeFont(L"Tahoma", -11)),
      layout_(MeasuredLayout(font_.Handle(), Dpi())) {
  // Replaces the 344 × 381 given above with the size that the measured text needs.
  SetClientSize({layout_.clientWidth, layout_.clientHeight});
}

void HelpForm::FormCreate() {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  HWND window = Handle();
  ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
  buttonPictures_.reset(LoadScaledPictureStrip(IDB_FORM_BUTTONS, 16, Dpi()));
  helpPicture_.reset(LoadScaledPictureStrip(IDB_HELP_PICTURE, 32, Dpi()));
  const HelpRect& text = layout_.text;
  // SS_OWNERDRAW makes the system ask the form to draw the label. The text set in FormShow is
  // therefore not what appears on screen; DrawHelpText takes its lines from QuickHelpLines.
  HWND label = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | SS_NOPREFIX, text.left,
                                 text.top, text.width, text.height, window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHelpLabelId)), instance, nullptr);
  ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
  toolTip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                               0, 0, window, nullptr, instance, nullptr);
  // The layout holds a width and a height, while the button's design takes right and bottom edges.
  const HelpRect& button = layout_.closeButton;
  closeBt_.Create(window,
                  {kHelpCloseBtId, {button.left, button.top, button.Right(), button.Bottom()}, L"Close", kClosePicture,
                   L""},
                  buttonPictures_.get(), font_.Handle(), RGB(0, 0, 0), toolTip_,
                  [this](HDC dc, POINT origin) { Paint(dc, origin); });
  closeBt_.onClick = [this] { CloseBtClick(); };
}

void HelpForm::FormShow() {
  ::SetDlgItemTextW(Handle(), kHelpLabelId, ToWide(QuickHelpText()).c_str());
  // The sound is optional: an empty beep is skipped.
  if (beep) beep();
}

// True marks the key as handled; keys other than Esc are left to the caller.
bool HelpForm::FormKeyDown(WORD key) {
  if (key != VK_ESCAPE) return false;
  Close();
  return true;
}

// The origin is the client point at 0, 0 of the device context, so the whole background can be
// drawn shifted into a child's context.
void HelpForm::Paint(HDC dc, POINT origin) {
  RECT client;
  ::GetClientRect(Handle(), &client);
  ::OffsetRect(&client, -origin.x, -origin.y);
  BrushHandle brush(::CreateSolidBrush(Color()));
  ::FillRect(dc, &client, brush.get());
  if (helpPicture_)
    ::ImageList_Draw(helpPicture_.get(), 0, dc, layout_.picture.left - origin.x, layout_.picture.top - origin.y,
                     ILD_TRANSPARENT);
}

// The label over the window's own background, the picture included; each
// line at its place, a key and its description in their columns.
void HelpForm::DrawHelpText(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  // The label's context starts at the label's own corner, which is this point of the form. Text
  // goes on afterwards, or the background would cover it.
  Paint(dc, {layout_.text.left, layout_.text.top});
  SelectedObject font(dc, font_.Handle());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(0, 0, 0));
  ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  int y = 0;
  for (const std::u16string_view line : QuickHelpLines()) {
    const HelpLineColumns columns = SplitHelpLine(line);
    DrawRun(dc, 0, y, columns.key);
    if (columns.twoColumns) DrawRun(dc, layout_.descriptionLeft, y, columns.description);
    // Moves down for lines with one column or no text too, so line n, counted from 0, stands at n
    // × lineHeight, as the layout measured it.
    y += layout_.lineHeight;
  }
}

// Each message to its handler; a handler that gives nothing leaves the message to the form's handling.
std::optional<LRESULT> HelpForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: Paint(reinterpret_cast<HDC>(wParam), {0, 0}); return 1;
    case WM_CTLCOLORSTATIC: return OnLabelColors(reinterpret_cast<HDC>(wParam));
    case WM_DRAWITEM: return OnDrawItem(wParam, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  }
  return std::nullopt;
}

std::optional<LRESULT> HelpForm::OnLabelColors(HDC dc) {
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(0, 0, 0));
  return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
}

std::optional<LRESULT> HelpForm::OnDrawItem(WPARAM control, const DRAWITEMSTRUCT& item) {
  // For WM_DRAWITEM the control is the sender's identifier; items other than the label stay with
  // the form's handling.
  if (control != kHelpLabelId) return std::nullopt;
  DrawHelpText(item);
  return TRUE;
}

}  // namespace kelp
