// Renaming a file within its folder, a change of case included.
#pragma once

#include <string>

namespace kelp {

// Moves `from` to `to`; false, with `from` in place, when the system refuses
// (an existing target, a forbidden name). When the two differ only in case,
// the file goes through a free temporary name first: some file systems take
// such a move for a move onto the file itself and keep the old spelling.
bool RenameFile(const std::wstring& from, const std::wstring& to);

}  // namespace kelp
