// The main window's status bar: line and column, the line count, the state
// picture (modified or not) and the file's panel, whose whole text is the
// bar's tip. Each panel is sent only when its text changes: they are set on
// every key press.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/handles.h"

namespace kelp {

class StatusBar {
 public:
  enum Panel { kCursorPanel = 0, kLinesPanel = 1, kStatePanel = 2, kFilePanel = 3 };

  StatusBar() = default;
  StatusBar(const StatusBar&) = delete;
  StatusBar& operator=(const StatusBar&) = delete;

  void Create(HWND parent, int id, COLORREF background, int dpi);
  // The font, the panels' widths and the tip's width for another scale.
  void SetScale(int dpi);
  HWND Handle() const { return bar_; }
  // The bar's height once it has taken its place at the bottom of its parent.
  int Arrange();

  void ShowCursor(int line, int column);
  void ShowLineCount(int count);
  void ShowFile(const std::wstring& text);
  // The state picture is drawn again only when the state it shows changes.
  void ShowModified(bool modified);
  // What the panels show is forgotten: the next values are sent whatever they are.
  void Forget();
  void DrawStatePanel(const DRAWITEMSTRUCT& item, HIMAGELIST pictures, bool modified) const;
  // The tip asks for its text; true when the notification was the tip's.
  bool HandleNotify(NMHDR& header);
  const std::wstring& PanelText(int panel) const { return panels_[panel]; }

 private:
  int Scale(int designPixels) const;
  void SetPanel(int panel, UINT style);

  HWND bar_ = nullptr;
  HWND tip_ = nullptr;
  GdiObject font_;
  int dpi_ = 96;
  std::wstring panels_[4];
  std::wstring tipText_;  // the tip keeps a pointer into it while shown
  int shownLineCount_ = -1;
  int shownLine_ = -1, shownColumn_ = -1;
  bool modifiedShown_ = false;
};

}  // namespace kelp
