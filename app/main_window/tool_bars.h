// The window's two tool bars, each built from its table of commands, and the
// pictures they and the status bar draw, at the window's scale. The buttons
// show the commands' states as the window computes them.
#pragma once

#include <windows.h>

#include <functional>

#include "app/widgets/popup_menu.h"
#include "app/widgets/tool_bar.h"
#include "core/commands/command_state.h"
#include "core/commands/commands.h"
#include "platform/handles.h"

namespace kelp {

class ToolBars {
 public:
  ToolBars() = default;
  ToolBars(const ToolBars&) = delete;
  ToolBars& operator=(const ToolBars&) = delete;

  // `buttonOf` gives a command's button: its picture, hint, state and clicks.
  void Create(HWND parent, int dpi, const std::function<ToolButton(Command)>& buttonOf);
  void SetScale(int dpi);
  // Sends only what changed: this runs on every key press.
  void Draw(const std::function<const CommandState&(Command)>& shown);
  // Places the bars at the sides of the window's client area, `height` high;
  // gives the room left between them.
  RECT Arrange(int clientWidth, int height);
  bool HandleCommand(int command);
  bool HandleNotify(NMHDR& header, LRESULT& result);
  ToolBar& LeftToolBar() { return left_; }
  ToolBar& RightToolBar() { return right_; }
  HIMAGELIST StatePictures() const { return statePictures_.get(); }
  // Opens `menu` below the middle of the command's button.
  void PopupBelow(PopupMenu& menu, Command command, HWND owner);

 private:
  void LoadPictures(int dpi);

  ToolBar left_;
  ToolBar right_;
  ImageListHandle leftNormal_, leftDisabled_, leftHot_, rightNormal_, rightHot_, statePictures_;
};

}  // namespace kelp
