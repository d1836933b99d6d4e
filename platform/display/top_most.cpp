#include "platform/display/top_most.h"

#include <vector>

namespace kelp {
namespace {

constexpr UINT kInPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

// From the lowest to the highest, hidden ones too, so that moving each in turn
// to the top of its band keeps their order.
std::vector<HWND> OwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  for (HWND window = ::GetWindow(owner, GW_HWNDLAST); window; window = ::GetWindow(window, GW_HWNDPREV))
    if (::GetWindow(window, GW_OWNER) == owner) owned.push_back(window);
  return owned;
}

void SetOwner(const std::vector<HWND>& windows, HWND owner) {
  for (HWND window : windows) ::SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

}  // namespace

void SetTopMost(HWND window, bool topMost) {
  // Wine keeps a window below every window it owns, hidden tooltips included,
  // and then takes it into the top-most band only when the window below it is
  // there too: a window that owns any would stay out. So the owned windows let
  // go of it for the move, follow it into the band or out of it, and are its
  // own again.
  const HWND band = topMost ? HWND_TOPMOST : HWND_NOTOPMOST;
  const std::vector<HWND> owned = OwnedWindows(window);
  SetOwner(owned, nullptr);
  ::SetWindowPos(window, band, 0, 0, 0, 0, kInPlace);
  for (HWND each : owned) ::SetWindowPos(each, band, 0, 0, 0, 0, kInPlace);
  SetOwner(owned, window);
}

}  // namespace kelp
