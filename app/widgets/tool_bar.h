// A vertical tool bar of picture buttons, one per row, with hints; buttons that
// a low window has no room for go on in further columns. Each button shows a
// command; the main window draws the command's state on it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "core/commands/command_state.h"
#include "core/commands/commands.h"
#include "core/view/dpi_scale.h"
#include "core/view/tool_bar_layout.h"

namespace kelp {

struct ToolButton {
  Command command{};
  int picture = 0;
  std::wstring hint;
  bool enabled = true;
  bool pressed = false;
  std::function<void()> onClick;
  std::function<void(POINT)> onRightClick;  // screen point
  int id = 0;                                // the control's command number, assigned by the tool bar
};

class ToolBar {
 public:
  // At 96 dpi; the bar scales them to its own.
  static constexpr int kButtonWidth = 25;
  static constexpr int kButtonHeight = 23;
  static constexpr int kPictureSize = 16;

  // Creates the control with its buttons in table order; `firstCommand` numbers them.
  // The buttons start as they say: enabled, pressed, picture and hint.
  void Create(HWND parent, int controlId, int firstCommand, std::vector<ToolButton> buttons, int dpi,
              HIMAGELIST normal, HIMAGELIST disabled, HIMAGELIST hot);
  // Buttons and pictures for another scale: the lists hold the pictures drawn for it.
  void SetScale(int dpi, HIMAGELIST normal, HIMAGELIST disabled, HIMAGELIST hot);
  int ButtonWidth() const;
  int ButtonHeight() const;

  HWND Handle() const { return hwnd_; }
  // Lays the buttons out in as many columns as a bar of this height needs;
  // Width follows the columns.
  void Arrange(int height);
  int Width() const;

  ToolButton& Button(Command command);
  ToolButton* ById(int id);
  std::vector<ToolButton>& Buttons() { return buttons_; }

  bool Enabled(const ToolButton& b) const;
  void SetEnabled(ToolButton& b, bool enabled);
  bool Down(const ToolButton& b) const;
  void SetDown(ToolButton& b, bool down);
  void SetPicture(ToolButton& b, int picture);
  void SetHint(ToolButton& b, std::wstring hint) { b.hint = std::move(hint); }
  // Sends the control only what differs from what the button shows.
  void Draw(ToolButton& b, const CommandState& state);
  RECT ButtonRect(const ToolButton& b) const;  // in the tool bar's client coordinates

  // Routes the tool bar's notifications; true when the message was its own.
  bool HandleCommand(int command);
  bool HandleNotify(NMHDR* header, LRESULT& result);

 private:
  void SetPictures(HIMAGELIST normal, HIMAGELIST disabled, HIMAGELIST hot);

  HWND hwnd_ = nullptr;
  int dpi_ = 96;
  std::vector<ToolButton> buttons_;
  ToolBarGrid grid_;
};

}  // namespace kelp
