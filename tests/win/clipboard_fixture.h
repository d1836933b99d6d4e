// The main window with the real clipboard of the test's own Wine display: what
// "another program" copies is written here, straight to the clipboard.
#pragma once

#include <windows.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/win/main_form_fixture.h"

namespace kelp::testing {

// A test case's label as a parameterised test's name.
inline std::string CaseName(const char* label) {
  std::string name;
  for (const char* ch = label; *ch; ++ch) name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
  return name;
}

// The marks password managers put on what they copy.
enum class ClipboardMark { None, Exclude, IncludeZero, IncludeOne };

class ClipboardTest : public MainFormTest {
 protected:
  // Started with the clipboard empty, the history on and empty, automatic copy off.
  MainForm& StartClean() {
    EmptyClipboard();
    MainForm& f = Start();
    SetHistory(false);
    SetHistory(true);
    SetAutocopy(false);
    return f;
  }

  void SetHistory(bool on) {
    if (form().Clipboard().ActiveMultiClp() != on) form().Edit().MultiClpBtClick();
  }

  void SetAutocopy(bool on) {
    if (form().CurrentOptions().autoCopy != on) form().Edit().AutocopyBtClick();
  }

  // Another program's copy; the change notification has been handled on return.
  static void CopyElsewhere(const std::wstring& text, ClipboardMark mark = ClipboardMark::None) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_UNICODETEXT, Global(text.c_str(), (text.size() + 1) * sizeof(wchar_t)));
    if (mark == ClipboardMark::Exclude) {
      ::SetClipboardData(::RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing"),
                         Global("", 1));
    } else if (mark != ClipboardMark::None) {
      const DWORD allowed = mark == ClipboardMark::IncludeOne ? 1 : 0;
      ::SetClipboardData(::RegisterClipboardFormatW(L"CanIncludeInClipboardHistory"), Global(&allowed, sizeof allowed));
    }
    ::CloseClipboard();
    Pump();
  }

  // Something that is not text, as a picture would be.
  static void CopyPictureElsewhere() {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(::RegisterClipboardFormatW(L"KelpTestPicture"), Global("pixels", 6));
    ::CloseClipboard();
    Pump();
  }

  static void EmptyClipboard() {
    if (!::OpenClipboard(nullptr)) return;
    ::EmptyClipboard();
    ::CloseClipboard();
    Pump();
  }

  static std::optional<std::wstring> ClipboardText() {
    if (!::OpenClipboard(nullptr)) return std::nullopt;
    std::optional<std::wstring> text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
      if (auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
        text = chars;
        ::GlobalUnlock(data);
      }
    }
    ::CloseClipboard();
    return text;
  }

  std::vector<std::wstring> History() {
    std::vector<std::wstring> entries;
    for (const auto& entry : form().Clipboard().MultiClipBrd()) entries.emplace_back(entry.begin(), entry.end());
    return entries;
  }

  // The Paste command into an emptied editor; what it inserted.
  std::wstring PasteAlone() {
    form().Memo().Clear();
    form().Edit().PasteBtClick();
    Pump();
    return form().Memo().Text();
  }

  void Select(const std::wstring& text, int start, int length) {
    form().Memo().SetText(text);
    form().Memo().SetSel(start, length);
    form().UpdateCursorInfo();
  }

  bool PasteEnabled() { return form().Bars().LeftToolBar().Enabled(form().Bars().LeftToolBar().Button(Command::PasteBt)); }
  // The editor menu's Paste item, as the menu draws it when it opens.
  bool PasteShownInEditorMenu() {
    form().Menus().MemoPopup().onPopup();
    return form().Menus().MemoPopup().Find(Command::PasteBt)->visible;
  }

 private:
  static HGLOBAL Global(const void* bytes, std::size_t size) {
    HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(::GlobalLock(data), bytes, size);
    ::GlobalUnlock(data);
    return data;
  }
};

}  // namespace kelp::testing
