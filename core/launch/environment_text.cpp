/*
 * Retries the expansion with the room it asks for, at most three times, so a changing environment
 * cannot keep it looping.
 */
#include "core/launch/environment_text.h"

#include "core/tools/line_filters.h"

namespace kelp {
namespace {

constexpr int kAttempts = 3;

}  // namespace

std::u16string ExpandEnvironmentText(std::u16string_view text, const EnvironmentExpansion& expand) {
  const std::u16string source(text);  // NUL-terminated for the system
  std::size_t room = kEnvironmentTextRoom;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::u16string expanded(room, u'\0');
    const std::size_t needed = expand(source, expanded);
    if (needed == 0) break;
    if (needed <= room) {
      // The count includes the terminating NUL, which must not become part of the text.
      expanded.resize(needed - 1);
      return TrimLeftSpaces(TrimRightSpaces(expanded));
    }
    room = needed;
  }
  return source;
}

}  // namespace kelp
