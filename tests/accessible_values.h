// What a screen reader passes to and gets from an accessible object, for the
// tests that play one: the child id of the object itself and an owned BSTR.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>

namespace kelp::testing {

inline VARIANT Self() {
  VARIANT self;
  ::VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

struct OwnedBstr {
  BSTR text = nullptr;
  OwnedBstr() = default;
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;
  ~OwnedBstr() { ::SysFreeString(text); }
  std::wstring Value() const { return text ? std::wstring(text, ::SysStringLen(text)) : std::wstring(); }
};

// The object's value set as a screen reader sets it.
inline HRESULT PutValue(IAccessible* object, const wchar_t* value) {
  OwnedBstr text;
  text.text = ::SysAllocString(value);
  return object->put_accValue(Self(), text.text);
}

}  // namespace kelp::testing
