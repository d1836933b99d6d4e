// Base64 between the editor and files: any file encoded into a new document,
// and the document's Base64 text decoded into a file.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "app/document/document.h"
#include "app/main_window/window_services.h"
#include "platform/text/system_code_page.h"

namespace kelp {

class Base64Files {
 public:
  Base64Files(const WindowServices& window, Document& document, const SystemCodePage& ansi,
              std::function<void()> updateFileInfo)
      : window_(window), document_(document), ansi_(ansi), updateFileInfo_(std::move(updateFileInfo)) {}
  Base64Files(const Base64Files&) = delete;
  Base64Files& operator=(const Base64Files&) = delete;

  void UtlEncodeB64fromfileClick();
  void UtlDecodeB64tofileClick();

 private:
  void ShowFileError(const std::wstring& what, const std::wstring& path, DWORD error);

  const WindowServices& window_;
  Document& document_;
  const SystemCodePage& ansi_;
  std::function<void()> updateFileInfo_;
};

}  // namespace kelp
