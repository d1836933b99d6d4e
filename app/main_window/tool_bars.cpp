/*
 * Builds the left and right bars from their command tables and keeps them supplied with pictures,
 * states and positions. The image lists belong to this class and the bars receive plain handles,
 * so Create and SetScale both load the pictures first and then pass them on. Commands and
 * notifications go to the left bar, and to the right one only if the left did not handle them.
 */
#include "app/main_window/tool_bars.h"

#include <vector>

#include "app/main_window/control_ids.h"
#include "app/widgets/picture_strip.h"
#include "resources/picture_ids.h"

namespace kelp {
namespace {

// Buttons come out in the order of the table, one for each entry.
template <typename Table>
std::vector<ToolButton> ButtonsOf(const Table& commands, const std::function<ToolButton(Command)>& buttonOf) {
  std::vector<ToolButton> buttons;
  for (Command command : commands) buttons.push_back(buttonOf(command));
  return buttons;
}

bool Holds(ToolBar& bar, Command command) {
  for (const ToolButton& button : bar.Buttons())
    if (button.command == command) return true;
  return false;
}

}  // namespace

// Each reset releases the list loaded before, so handles given out earlier, StatePictures()
// included, must be fetched or passed on again after a change of scale.
void ToolBars::LoadPictures(int dpi) {
  // The pictures drawn for the scale nearest to the window's.
  leftNormal_.reset(LoadScaledPictureStrip(IDB_LEFT_NORMAL, ToolBar::kPictureSize, dpi));
  leftDisabled_.reset(LoadScaledPictureStrip(IDB_LEFT_DISABLED, ToolBar::kPictureSize, dpi));
  leftHot_.reset(LoadScaledPictureStrip(IDB_LEFT_HOT, ToolBar::kPictureSize, dpi));
  rightNormal_.reset(LoadScaledPictureStrip(IDB_RIGHT_NORMAL, ToolBar::kPictureSize, dpi));
  rightHot_.reset(LoadScaledPictureStrip(IDB_RIGHT_HOT, ToolBar::kPictureSize, dpi));
  statePictures_.reset(LoadScaledPictureStrip(IDB_STATE, 10, dpi));
}

void ToolBars::Create(HWND parent, int dpi, const std::function<ToolButton(Command)>& buttonOf) {
  LoadPictures(dpi);
  left_.Create(parent, kLeftToolBarId, kLeftFirstCommand, ButtonsOf(kLeftToolBarCommands, buttonOf), dpi,
               leftNormal_.get(), leftDisabled_.get(), leftHot_.get());
  right_.Create(parent, kRightToolBarId, kRightFirstCommand, ButtonsOf(kRightToolBarCommands, buttonOf), dpi,
                rightNormal_.get(), nullptr, rightHot_.get());
}

void ToolBars::SetScale(int dpi) {
  LoadPictures(dpi);
  left_.SetScale(dpi, leftNormal_.get(), leftDisabled_.get(), leftHot_.get());
  right_.SetScale(dpi, rightNormal_.get(), nullptr, rightHot_.get());
}

void ToolBars::Draw(const std::function<const CommandState&(Command)>& shown) {
  for (ToolBar* bar : {&left_, &right_})
    for (ToolButton& button : bar->Buttons()) bar->Draw(button, shown(button.command));
}

// Both bars are arranged for the height before their widths are read. With a client width of 800
// and bars 200 and 150 wide, the right bar starts at 650 and the room returned runs from 200 to
// 650.
RECT ToolBars::Arrange(int clientWidth, int height) {
  left_.Arrange(height);
  right_.Arrange(height);
  const int leftWidth = left_.Width(), rightWidth = right_.Width();
  ::MoveWindow(left_.Handle(), 0, 0, leftWidth, height, TRUE);
  ::MoveWindow(right_.Handle(), clientWidth - rightWidth, 0, rightWidth, height, TRUE);
  return {leftWidth, 0, clientWidth - rightWidth, height};
}

bool ToolBars::HandleCommand(int command) { return left_.HandleCommand(command) || right_.HandleCommand(command); }

bool ToolBars::HandleNotify(NMHDR& header, LRESULT& result) {
  return left_.HandleNotify(&header, result) || right_.HandleNotify(&header, result);
}

void ToolBars::PopupBelow(PopupMenu& menu, Command command, HWND owner) {
  // A command the left bar lacks is taken to be on the right one, so it must be on one of the two.
  ToolBar& bar = Holds(left_, command) ? left_ : right_;
  RECT b = bar.ButtonRect(bar.Button(command));
  // A button from 40 to 64 gives x = 52, in the bar's own coordinates until it is mapped to the
  // screen's for the menu.
  POINT p{(b.left + b.right) / 2, b.bottom};
  ::MapWindowPoints(bar.Handle(), nullptr, &p, 1);
  menu.Popup(owner, p);
}

}  // namespace kelp
