// A one-line text input box: caption, prompt, an editable value, OK and Cancel.
#pragma once

#include <windows.h>

#include <string>

namespace kelp {

// True when the user confirmed; `value` then holds the edited text.
bool ShowInputBox(HWND owner, const std::wstring& caption, const std::wstring& prompt, std::wstring& value);

}  // namespace kelp
