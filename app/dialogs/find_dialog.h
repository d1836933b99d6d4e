// The find and replace dialogs of the system: they stay open beside the main
// window, keep their text and options between searches, and report their
// buttons to the owner with the registered FINDMSGSTRING message.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <array>
#include <string>
#include <string_view>

#include "core/text/search.h"

namespace kelp {

class FindDialog {
 public:
  enum class Kind { Find, Replace };
  // What a FINDMSGSTRING notification asks for.
  enum class Request { None, FindNext, Replace, ReplaceAll, Closed };

  // The dialog's fixed text buffers, the terminating NUL included.
  static constexpr std::size_t kBufferSize = 256;

  explicit FindDialog(Kind kind);
  FindDialog(const FindDialog&) = delete;  // the dialog keeps a pointer to Data()
  FindDialog& operator=(const FindDialog&) = delete;

  Kind DialogKind() const { return kind_; }

  std::wstring FindText() const { return findText_.data(); }
  // Cut to the buffer: a selection of any length may become the find text.
  void SetFindText(std::wstring_view text);
  std::wstring ReplaceText() const { return replaceText_.data(); }
  void SetReplaceText(std::wstring_view text);

  SearchOptions Options() const;
  void SetOptions(SearchOptions options);

  bool IsOpen() const { return open_; }
  HWND Handle() const { return window_; }
  // The seam of the dialogs tells the dialog it is shown (with its window, if it has one) or gone.
  void Opened(HWND window);
  void Closed();

  // The structure the system's dialog works on, valid for this object's life.
  FINDREPLACEW& Data() { return data_; }
  // The notification's request, when it comes from this dialog. A search or
  // replacement first takes the texts from the dialog's fields as typed: the
  // system may hand them back through the structure narrowed to the ANSI code
  // page (Wine does), turning «Ω» into «O» and «日» into «?».
  Request Take(LPARAM notification);

  // The registered message the dialogs send to their owner.
  static UINT Message();

 private:
  void ReadTypedTexts();

  Kind kind_;
  std::array<wchar_t, kBufferSize> findText_{};
  std::array<wchar_t, kBufferSize> replaceText_{};
  FINDREPLACEW data_{};
  bool open_ = false;
  HWND window_ = nullptr;
};

}  // namespace kelp
