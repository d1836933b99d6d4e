/*
 * Keeps a native status bar and its tool tip in step with the editor. Create makes both windows
 * and must run before the rest; SetScale then rebuilds what depends on the dpi. Cursor and
 * line-count calls compare with the values last shown and send a panel only on a difference. The
 * state picture goes another way: ShowModified only invalidates, and the owner calls
 * DrawStatePanel to draw it. The file text is held twice, for its panel and for the tip, which
 * fetches it through HandleNotify.
 */
#include "app/widgets/status_bar.h"

#include "core/view/dpi_scale.h"
#include "core/view/status_text.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

// Panel widths of the design: line and column, line count, state picture; the file text takes the rest.
constexpr int kPanelWidths[] = {130, 110, 20};
constexpr int kTipWidth = 600;

}  // namespace

int StatusBar::Scale(int designPixels) const { return ScaleForDpi(designPixels, dpi_); }

void StatusBar::Create(HWND parent, int id, COLORREF background, int dpi) {
  dpi_ = dpi;
  bar_ = ::CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(bar_, SB_SETBKCOLOR, 0, background);
  // The tip does not exist yet, so SetScale skips it here and Create sets its width at the end.
  SetScale(dpi);
  ::SendMessageW(bar_, SB_SETTEXTW, kStatePanel | SBT_OWNERDRAW | SBT_NOBORDERS, 0);
  ::SendMessageW(bar_, SB_SETTEXTW, kFilePanel | SBT_NOBORDERS, reinterpret_cast<LPARAM>(L""));
  tip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr);
  TOOLINFOW tip{};
  tip.cbSize = sizeof tip;
  // The id is a window handle, and the tip watches that window's mouse messages itself, so none
  // need relaying.
  tip.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tip.hwnd = parent;
  tip.uId = reinterpret_cast<UINT_PTR>(bar_);
  // The text is asked for at show time by a notification to the parent, which must pass it to
  // HandleNotify.
  tip.lpszText = LPSTR_TEXTCALLBACKW;
  ::SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tip));
  ::SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, Scale(kTipWidth));
}

void StatusBar::SetScale(int dpi) {
  dpi_ = dpi;
  // A negative height asks for the character height, without internal leading.
  font_.reset(::CreateFontW(Scale(-11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial"));
  ::SendMessageW(bar_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  int edges[4] = {0, 0, 0, -1};
  int right = 0;
  // The control wants right edges, not widths: at 96 dpi they are 130, 240 and 260, and -1 runs
  // the last panel to the bar's end.
  for (int i = 0; i < 3; ++i) edges[i] = right += Scale(kPanelWidths[i]);
  ::SendMessageW(bar_, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
  // A new font leaves the bar's height as it was until it is told its size again.
  ::SendMessageW(bar_, WM_SIZE, 0, 0);
  if (tip_) ::SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, Scale(kTipWidth));
}

int StatusBar::Arrange() {
  ::SendMessageW(bar_, WM_SIZE, 0, 0);
  RECT status;
  ::GetWindowRect(bar_, &status);
  return status.bottom - status.top;
}

// The low byte carries the panel number and the bits above it the drawing style, so the two can be
// joined.
void StatusBar::SetPanel(int panel, UINT style) {
  ::SendMessageW(bar_, SB_SETTEXTW, panel | style, reinterpret_cast<LPARAM>(panels_[panel].c_str()));
}

void StatusBar::ShowCursor(int line, int column) {
  if (line == shownLine_ && column == shownColumn_) return;
  panels_[kCursorPanel] = ToWide(CursorStatusText(line, column));
  SetPanel(kCursorPanel, 0);
  shownLine_ = line;
  shownColumn_ = column;
}

void StatusBar::ShowLineCount(int count) {
  if (count == shownLineCount_) return;
  panels_[kLinesPanel] = ToWide(LinesStatusText(count));
  SetPanel(kLinesPanel, 0);
  shownLineCount_ = count;
}

void StatusBar::ShowFile(const std::wstring& text) {
  panels_[kFilePanel] = text;
  SetPanel(kFilePanel, SBT_NOBORDERS);
  tipText_ = text;
}

void StatusBar::ShowModified(bool modified) {
  if (modified == modifiedShown_) return;
  modifiedShown_ = modified;
  ::InvalidateRect(bar_, nullptr, TRUE);
}

void StatusBar::Forget() {
  // Real counts and positions are not negative, so -1 differs from the next value. The modified
  // state is not reset.
  shownLineCount_ = -1;
  shownLine_ = shownColumn_ = -1;
}

void StatusBar::DrawStatePanel(const DRAWITEMSTRUCT& item, HIMAGELIST pictures, bool modified) const {
  if (item.itemID != kStatePanel) return;
  ::ImageList_Draw(pictures, modified ? 1 : 0, item.hDC, item.rcItem.left + Scale(4), Scale(4), ILD_TRANSPARENT);
}

bool StatusBar::HandleNotify(NMHDR& header) {
  // Other tips under the same parent send this code too, so the sender must match as well.
  if (header.code != TTN_GETDISPINFOW || header.hwndFrom != tip_) return false;
  reinterpret_cast<NMTTDISPINFOW&>(header).lpszText = tipText_.data();
  return true;
}

}  // namespace kelp
