// Expanding environment variables in a registry command: the expansion is
// tried in a room of 1024 characters and, when the system reports that it
// needs more, again in the room it asks for, so no command is cut short.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kelp {

inline constexpr std::size_t kEnvironmentTextRoom = 1024;

// The system's expansion (ExpandEnvironmentStringsW): writes the expanded
// text and its terminating NUL into `room` when they fit; returns the units
// they take, terminator included, whether or not they fit; 0 on failure.
using EnvironmentExpansion = std::function<std::size_t(const std::u16string& text, std::span<char16_t> room)>;

// The expanded text, trimmed; `text` unchanged when the expansion fails or
// keeps asking for more room (the environment changing between attempts).
std::u16string ExpandEnvironmentText(std::u16string_view text, const EnvironmentExpansion& expand);

}  // namespace kelp
