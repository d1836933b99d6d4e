// The keys that edit or move in the editor without a command of their own:
// Go to line, Ctrl+Backspace, spaces for TAB and the date and time.
#pragma once

#include <functional>

#include "app/main_window/window_services.h"

namespace kelp {

class EditorKeys {
 public:
  // `tabLength` is the options' as it is when a key is pressed.
  EditorKeys(const WindowServices& window, std::function<int()> tabLength)
      : window_(window), tabLength_(std::move(tabLength)) {}
  EditorKeys(const EditorKeys&) = delete;
  EditorKeys& operator=(const EditorKeys&) = delete;

  void GoToLine();
  void DeletePrevWord();
  void InsertTabSpaces();
  void InsertDateTime();
  void ScrollEditorLine(bool up);

 private:
  const WindowServices& window_;
  std::function<int()> tabLength_;
};

}  // namespace kelp
