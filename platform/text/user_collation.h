// "Sort lines" in the user's locale, letter case ignored.
#pragma once

#include <string_view>

#include "core/tools/line_filters.h"

namespace kelp {

// Compares as CompareStringW does. The order key is the line's sort key,
// which the system makes to compare as CompareStringW does with the same
// flags: most comparisons of a sort are then settled on keys made once a
// line, not by the system once a comparison.
class UserLocaleCollation final : public LineCollation {
 public:
  int Compare(std::u16string_view a, std::u16string_view b) const override;
  KeyPart OrderKey(std::u16string_view line, std::size_t part) const override;
};

}  // namespace kelp
