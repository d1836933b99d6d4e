// The tool buttons that start other programs: another Kelp, the calculator,
// the mail program, the browser and the explorer. Whatever comes from the
// selection reaches them as one argument or one address; none of them
// reports a failure to start.
#pragma once

#include <functional>
#include <string>

#include "app/main_window/window_services.h"
#include "platform/shell/extensioninfo.h"

namespace kelp {

class Launchers {
 public:
  // Every start goes through `startProgram` as it is at the click (tests record there);
  // `fileName` is the document's name as the mail's subject.
  Launchers(const WindowServices& window, const ProgramStarter& startProgram,
            std::function<const std::wstring&()> fileName)
      : window_(window), startProgram_(startProgram), fileName_(std::move(fileName)) {}
  Launchers(const Launchers&) = delete;
  Launchers& operator=(const Launchers&) = delete;

  void OpenKelpBtClick();
  void OpenCalcBtClick();
  void SendMailBtClick();
  void OpenBrowserBtClick();
  void OpenExplorerBtClick();

 private:
  const WindowServices& window_;
  const ProgramStarter& startProgram_;
  std::function<const std::wstring&()> fileName_;
};

}  // namespace kelp
