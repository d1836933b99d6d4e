// How a KelpTextView shows itself to screen readers and magnifiers: an
// accessible object for its client area with the control's name, the role and
// value of an edit control and its state, and the events they follow. What
// the system's standard object already knows (place, parent, hit testing) is
// taken from it.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>

#include "platform/handles.h"

namespace kelp {

// The name a control answers with until its owner names it.
inline constexpr wchar_t kTextViewDefaultAccessibleName[] = L"Text";

class TextViewAccessibility {
 public:
  explicit TextViewAccessibility(HWND hwnd) : hwnd_(hwnd) {}
  // Cuts off the object handed out: a reader may keep it longer than the window lives.
  ~TextViewAccessibility();
  // The object points at the name held here, so this stays where it was made.
  TextViewAccessibility(const TextViewAccessibility&) = delete;
  TextViewAccessibility& operator=(const TextViewAccessibility&) = delete;

  // Null or empty gives back the default name.
  void SetName(const wchar_t* name);
  // The answer to WM_GETOBJECT; 0 leaves the request to the system.
  LRESULT GetObject(WPARAM flags, LPARAM objectId);

  // Cheap enough for every key: no pass over the text.
  void TextChanged() const;
  void SelectionChanged() const;

 private:
  HWND hwnd_;
  std::wstring name_ = kTextViewDefaultAccessibleName;
  ComPtr<IAccessible> object_;
};

}  // namespace kelp
