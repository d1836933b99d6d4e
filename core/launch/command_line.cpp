/*
 * Recognizes the switch for a random place and strips the quotation marks around an argument.
 */
#include "core/launch/command_line.h"

namespace kelp {

bool IsRandomPlaceArgument(std::u16string_view argument) {
  return argument.size() == 2 && argument[0] == u'/' && (argument[1] == u'r' || argument[1] == u'R');
}

std::u16string RemoveQuotes(std::u16string_view argument) {
  if (argument.size() < 2 || argument.front() != u'"' || argument.back() != u'"') return std::u16string(argument);
  std::u16string result;
  std::u16string_view inner = argument.substr(1, argument.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    result.push_back(inner[i]);
    // Skips the second mark of a pair, so `"a""b"` gives `a"b`; a single mark inside is kept.
    if (inner[i] == u'"' && i + 1 < inner.size() && inner[i + 1] == u'"') ++i;
  }
  return result;
}

}  // namespace kelp
