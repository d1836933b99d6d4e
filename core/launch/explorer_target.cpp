/*
 * Cuts a path behind its last delimiter: `C:\a\b.txt` gives `C:\a\`, and `C:b.txt` gives `C:`.
 */
#include "core/launch/explorer_target.h"

#include "core/tools/line_filters.h"

namespace kelp {

std::u16string SelectedFolder(std::u16string_view selection) {
  const std::u16string path = TrimLeftSpaces(TrimRightSpaces(selection));
  const std::size_t delimiter = path.find_last_of(u"\\:");
  return delimiter == std::u16string::npos ? std::u16string() : path.substr(0, delimiter + 1);
}

}  // namespace kelp
