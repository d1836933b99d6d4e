// The TAB length as the keyboard, printing and the tools read it: a stored or
// entered length below 1 would make a TAB vanish or divide by zero.
#pragma once

namespace kelp {

inline constexpr int kDefaultTabLength = 8;

// A length below 1 counts as the default.
constexpr int EffectiveTabLength(int tabLength) { return tabLength < 1 ? kDefaultTabLength : tabLength; }

}  // namespace kelp
