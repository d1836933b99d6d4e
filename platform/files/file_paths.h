// A path's name and folder parts.
#pragma once

#include <string>

namespace kelp {

// The part after the last '\', '/' or ':'.
std::wstring ExtractFileName(const std::wstring& path);
// The part up to and including the last '\', '/' or ':'; empty for a bare name.
std::wstring ExtractFileDir(const std::wstring& path);

}  // namespace kelp
