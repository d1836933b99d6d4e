// The Print command: printer, then margins, then the whole text in the
// editor's font. The layout is core's; the drawing is platform/printing's.
#pragma once

#include <functional>
#include <string>

#include "app/main_window/window_services.h"
#include "core/view/print_layout.h"
#include "platform/display/font.h"

namespace kelp {

class DocumentPrinter {
 public:
  struct Job {
    std::function<bool()> enabled;  // the command's state computed now, not as last drawn
    std::function<std::wstring()> title;
    std::function<int()> tabLength;
    const Font& font;
  };
  DocumentPrinter(const WindowServices& window, Job job) : window_(window), job_(std::move(job)) {}
  DocumentPrinter(const DocumentPrinter&) = delete;
  DocumentPrinter& operator=(const DocumentPrinter&) = delete;

  void PrintBtClick();

  // The margins of the last job, for the next one and the settings file.
  PageMargins PageSetup_;

 private:
  const WindowServices& window_;
  Job job_;
};

}  // namespace kelp
