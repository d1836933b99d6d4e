/*
 * Splits a path at its last delimiter, so that folder and name joined again give the path back.
 */
#include "platform/files/file_paths.h"

namespace kelp {
namespace {

std::size_t LastDelimiter(const std::wstring& path) { return path.find_last_of(L"\\/:"); }

}  // namespace

std::wstring ExtractFileName(const std::wstring& path) {
  // In "C:\a\b.txt" the last delimiter is at 4, so the name starts at 5.
  const std::size_t delimiter = LastDelimiter(path);
  return delimiter == std::wstring::npos ? path : path.substr(delimiter + 1);
}

std::wstring ExtractFileDir(const std::wstring& path) {
  const std::size_t delimiter = LastDelimiter(path);
  return delimiter == std::wstring::npos ? std::wstring() : path.substr(0, delimiter + 1);
}

}  // namespace kelp
