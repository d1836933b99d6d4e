/*
 * Shows the list of hot keys in a small window with a picture, a label and a Close button.
 * FormCreate loads the pictures and makes the child windows; FormShow then fills the label, which
 * must exist by that time. Paint draws one background for both the form and the button, and
 * HandleMessage keeps the label transparent so that this background shows behind the text.
 */
#include "app/help_form.h"

#include <commctrl.h>

#include "app/picture_strip.h"
#include "resources/picture_ids.h"

namespace kelp {
namespace {

constexpr COLORREF kHelpColor = RGB(210, 210, 210);
constexpr POINT kHelpImagePlace{304, 8};
constexpr int kClosePicture = 3;  // in the form buttons' strip

constexpr const wchar_t* kHelpLines[] = {
    L"Hot keys quick help",
    L"",
    L"Ctrl+N\t\t\tNew document",
    L"Ctrl+O\t\t\tOpen file",
    L"Ctrl+S\t\t\tSave file",
    L"Ctrl+P\t\t\tPrint document",
    L"Ctrl+X\t\t\tCut to clipboard",
    L"Ctrl+C, Ctrl+Ins\t\tCopy to clipboard",
    L"Ctrl+V, Shift+Ins\tPaste from clipboard",
    L"Ctrl+F\t\t\tFind text",
    L"F3\t\t\tSearch again",
    L"Ctrl+R\t\t\tReplace text",
    L"Ctrl+Enter\t\tOpen another Kelp",
    L"Ctrl+Up\t\t\tScroll text up one line",
    L"Ctrl+Down\t\tScroll text down one line",
    L"F5\t\t\tInsert date and time",
    L"Ctrl+Backspace\t\tDelete word",
    L"Ctrl+G\t\t\tGo to line number",
    L"Ctrl+A\t\t\tSelect all",
    L"Ctrl+Z\t\t\tUndo",
    L"Ctrl+Shift+Z\t\tRedo",
    L"F1\t\t\tThis help",
    L"",
    L"Tip: While selecting text using mouse, hold Ctrl key down to",
    L"deactivate momentarily \"Automatic copy selection to clipboard\".",
};

}  // namespace

std::wstring QuickHelpText() {
  std::wstring text;
  for (std::size_t i = 0; i < std::size(kHelpLines); ++i) {
    // The break goes before each line but the first, so the text does not end in an empty line.
    if (i > 0) text += L"\r\n";
    text += kHelpLines[i];
  }
  return text;
}

HelpForm::HelpForm()
    : ModalForm({kHelpFormClass, L"Quick help...", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME,
                 {344, 381}, kHelpColor}) {}

void HelpForm::FormCreate() {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  HWND window = Handle();
  ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
  // The strips are loaded before the button is created because the button receives the raw list
  // handle. The form keeps ownership, so the list must outlive the button's drawing.
  buttonPictures_.reset(LoadPictureStrip(IDB_FORM_BUTTONS, 16));
  helpPicture_.reset(LoadPictureStrip(IDB_HELP_PICTURE, 32));
  HWND label = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 12, 15, 320, 330,
                                 window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHelpLabelId)), instance, nullptr);
  ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
  // Created ahead of the button, which takes the tool tip window as an argument.
  toolTip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                               0, 0, window, nullptr, instance, nullptr);
  closeBt_.Create(window, {kHelpCloseBtId, {261, 351, 261 + 75, 351 + 22}, L"Close", kClosePicture, L""},
                  buttonPictures_.get(), font_.Handle(), RGB(0, 0, 0), toolTip_,
                  [this](HDC dc, POINT origin) { Paint(dc, origin); });
  closeBt_.onClick = [this] { CloseBtClick(); };
}

void HelpForm::FormShow() {
  ::SetDlgItemTextW(Handle(), kHelpLabelId, QuickHelpText().c_str());
  // The callback is optional; an unset one leaves the form silent.
  if (beep) beep();
}

// True reports that the key was used, which happens for Escape alone.
bool HelpForm::FormKeyDown(WORD key) {
  if (key != VK_ESCAPE) return false;
  Close();
  return true;
}

// The origin is the form position of the surface being drawn, so shapes are shifted back by it.
// With an origin of {261, 351} the picture at {304, 8} is drawn at {43, -343}, and a child's
// background lines up with the form's.
void HelpForm::Paint(HDC dc, POINT origin) {
  RECT client;
  ::GetClientRect(Handle(), &client);
  ::OffsetRect(&client, -origin.x, -origin.y);
  BrushHandle brush(::CreateSolidBrush(Color()));
  ::FillRect(dc, &client, brush.get());
  // Without a loaded picture the plain colour is still painted.
  if (helpPicture_)
    ::ImageList_Draw(helpPicture_.get(), 0, dc, kHelpImagePlace.x - origin.x, kHelpImagePlace.y - origin.y,
                     ILD_TRANSPARENT);
}

std::optional<LRESULT> HelpForm::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_ERASEBKGND:
      Paint(reinterpret_cast<HDC>(wParam), {0, 0});
      // A nonzero answer tells Windows that the background is already erased.
      return 1;
    case WM_CTLCOLORSTATIC:
      ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
      // An empty brush leaves the form's colour and picture visible under the label.
      return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
  }
  return std::nullopt;
}

}  // namespace kelp
