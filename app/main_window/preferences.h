// The configuration menu's preference prompts: TAB length, the multiple
// clipboard's depth and the editor's background colour, and the values they
// set. Each takes effect at once and reaches the settings file when the
// program closes.
#pragma once

#include <string>

#include "app/main_window/window_services.h"
#include "editor/clipboard_watcher.h"

namespace kelp {

class Preferences {
 public:
  Preferences(const WindowServices& window, ClipboardWatcher& clipboard) : window_(window), clipboard_(clipboard) {}
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  void CoSettablengthClick();
  void CoSetmulticlpdepthClick();
  void CoChangetextareacolorClick();

  // Values the whole process shares; the settings file holds them between runs.
  int TabLength_ = 8;
  int MultiClpDepth_ = 10;
  std::wstring CustomColors_;

 private:
  const WindowServices& window_;
  ClipboardWatcher& clipboard_;
};

}  // namespace kelp
