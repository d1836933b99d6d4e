// Asking before a read-only file is written.
#pragma once

#include <functional>
#include <string>

namespace kelp {

// True when the file may be written: there is no such file, it is not
// read-only, or confirm agreed to clear the attribute (cleared then; a refusal
// of the system is left to the write that follows).
bool ConfirmClearReadOnly(const std::wstring& path, const std::function<bool(const std::wstring& question)>& confirm);

}  // namespace kelp
