/*
 * Renames with a single move, or with two when the names differ at most in case; if the second
 * fails, the first is undone.
 */
#include "platform/files/rename_file.h"

#include <windows.h>

namespace kelp {
namespace {

// Compares ordinally, so the user's locale has no influence.
bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

bool RenameFile(const std::wstring& from, const std::wstring& to) {
  if (!SameIgnoringCase(from, to)) return ::MoveFileW(from.c_str(), to.c_str()) != FALSE;
  std::wstring temporary;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // For "a.txt" the first candidate is "a.txt.~kelp0", in the same folder.
    temporary = from + L".~kelp" + std::to_wstring(attempt);
    if (!Exists(temporary)) break;
    // Left empty after the last attempt, it tells that no candidate was free.
    temporary.clear();
  }
  if (temporary.empty() || !::MoveFileW(from.c_str(), temporary.c_str())) return false;
  if (::MoveFileW(temporary.c_str(), to.c_str())) return true;
  ::MoveFileW(temporary.c_str(), from.c_str());
  return false;
}

}  // namespace kelp
