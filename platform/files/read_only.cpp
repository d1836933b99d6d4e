/*
 * Decides whether a write may go ahead, calling confirm only for an existing file that carries the
 * read-only attribute.
 */
#include "platform/files/read_only.h"

#include <windows.h>

#include "platform/files/file_paths.h"
#include "platform/files/file_reading.h"

namespace kelp {

bool ConfirmClearReadOnly(const std::wstring& path, const std::function<bool(const std::wstring& question)>& confirm) {
  if (!FileExists(path)) return true;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  // A file gone since the check above needs no question either.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return true;
  // On consent only the read-only bit is masked out: 0x21 becomes 0x20.
  if (!confirm(L"The file \"" + ExtractFileName(path) +
               L"\" is currently Read-Only, do you want to continue by clearing this attribute?"))
    return false;
  ::SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  return true;
}

}  // namespace kelp
