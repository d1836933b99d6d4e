/*
 * Takes a run's width from GDI, in the device context's logical units.
 */
#include "platform/display/text_measure.h"

#include <algorithm>
#include <climits>

namespace kelp {

int DcTextMeasure::Width(std::u16string_view run) const {
  SIZE size{};
  // GDI counts in int, so a longer run is cut.
  const int count = static_cast<int>(std::min<std::size_t>(run.size(), INT_MAX));
  ::GetTextExtentPoint32W(dc_, reinterpret_cast<const wchar_t*>(run.data()), count, &size);
  return size.cx;
}

}  // namespace kelp
