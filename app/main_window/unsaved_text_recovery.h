// Copies of unsaved text: kept while the document is modified, given back at
// the next start when the program ended without a chance to save (killed, a
// crash, power lost). The copy is written a few seconds after the last
// change, never on the typing path; it goes when the document is saved, made
// new, replaced by another, or closed.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window/window_services.h"
#include "core/encoding/text_types.h"
#include "core/files/unsaved_copy.h"
#include "platform/files/unsaved_copy_keeper.h"
#include "platform/shell/extensioninfo.h"

namespace kelp {

inline constexpr UINT_PTR kUnsavedCopyTimer = 1;

class UnsavedTextRecovery {
 public:
  // What recovery reads of the window's document and options, and how a copy comes back into it.
  struct Document {
    std::function<bool()> enabled;
    std::function<const std::wstring&()> fileName;
    std::function<DocumentFormat()> format;
    std::function<void(const UnsavedCopy&)> restore;
  };
  // `iniFileName` names the settings file, beside which the copies are kept;
  // a copy left for another instance is started through `startProgram`.
  UnsavedTextRecovery(const WindowServices& window, Document document, const std::wstring& iniFileName,
                      const ProgramStarter& startProgram)
      : window_(window), document_(std::move(document)), iniFileName_(iniFileName), startProgram_(startProgram) {}
  UnsavedTextRecovery(const UnsavedTextRecovery&) = delete;
  UnsavedTextRecovery& operator=(const UnsavedTextRecovery&) = delete;

  // Start-up: copies that ended instances left come back, the first into this
  // window; `arguments` are the command line's, which may name one copy.
  void RecoverUnsavedText(const std::vector<std::wstring>& arguments);
  void ScheduleUnsavedCopy();  // after every change: (re)starts the timer
  void KeepUnsavedCopy();      // the timer: hands a snapshot to the keeper
  void DiscardUnsavedCopy();
  UnsavedCopyKeeper& UnsavedCopies();
  // From the last change to the copy, in ms; never on the typing path.
  UINT unsavedCopyDelay = 3000;

 private:
  bool StartRecoveringInstance(const std::wstring& copyName);

  const WindowServices& window_;
  Document document_;
  const std::wstring& iniFileName_;
  const ProgramStarter& startProgram_;
  std::unique_ptr<UnsavedCopyKeeper> unsavedCopies_;
};

}  // namespace kelp
