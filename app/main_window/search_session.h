// Find and replace: the two dialogs, which stay open beside the window, and
// what the last searches found.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

#include "app/dialogs/find_dialog.h"
#include "app/main_window/window_services.h"

namespace kelp {

class SearchSession {
 public:
  explicit SearchSession(const WindowServices& window) : window_(window) {}
  SearchSession(const SearchSession&) = delete;
  SearchSession& operator=(const SearchSession&) = delete;

  void SearchBtClick();
  void SearchAgainBtClick();
  void FindDialogShow();
  void FindDialogFind();
  void ReplaceBtClick();
  void ReplaceDialogShow();
  void ReplaceDialogFind();
  void ReplaceDialogReplace();
  // A FINDMSGSTRING notification of either dialog.
  void FindDialogNotify(LPARAM notification);

  FindDialog& FindDlg() { return findDialog_; }
  FindDialog& ReplaceDlg() { return replaceDialog_; }
  // The Replace dialog's Find Next selected a hit that has not been replaced yet.
  bool Found() const { return Found_; }
  // A search since the dialog opened found something: the not-found message says "no more".
  bool LeastFound() const { return LeastFound_; }

 private:
  struct SearchHit {
    std::size_t start = 0;
    std::u16string text;
  };
  // Selects the next hit of the dialog's text after the selection, or shows
  // the not-found message and closes the dialog.
  std::optional<SearchHit> ForwardSearch(FindDialog& dialog);
  bool SelectionIsFoundHit() const;
  void ReplaceAllHits(bool onFoundHit);

  const WindowServices& window_;
  FindDialog findDialog_{FindDialog::Kind::Find};
  FindDialog replaceDialog_{FindDialog::Kind::Replace};
  bool Found_ = false;
  bool LeastFound_ = false;
  SearchHit foundHit_;  // what the Replace dialog's Find Next selected, while Found_
};

}  // namespace kelp
