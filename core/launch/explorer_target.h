// What the explorer button opens: the folder of a selected path.
#pragma once

#include <string>
#include <string_view>

namespace kelp {

// The trimmed selection up to and including its last backslash or colon;
// empty when it has neither.
std::u16string SelectedFolder(std::u16string_view selection);

}  // namespace kelp
