// The system's colour dialog behind the seam's colour question.
#include <windows.h>
#include <commdlg.h>

#include <array>

#include "app/dialogs/user_dialogs.h"
#include "core/settings/color_list.h"
#include "platform/text/text_convert.h"

namespace kelp {

bool UserDialogs::ChooseColor(HWND owner, COLORREF& color, std::wstring& customColors) {
  // A slot the list does not name starts white, as the dialog's own empty slots are.
  std::array<COLORREF, kCustomColorCount> slots;
  const CustomColors named = ReadCustomColors(ToU16(customColors));
  for (std::size_t i = 0; i < kCustomColorCount; ++i) slots[i] = named[i].value_or(RGB(255, 255, 255));
  CHOOSECOLORW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner;
  request.rgbResult = color;
  request.lpCustColors = slots.data();
  request.Flags = CC_FULLOPEN | CC_SOLIDCOLOR | CC_RGBINIT;
  if (!::ChooseColorW(&request)) return false;
  color = request.rgbResult;
  std::array<std::uint32_t, kCustomColorCount> chosen;
  for (std::size_t i = 0; i < kCustomColorCount; ++i) chosen[i] = slots[i];
  customColors = ToWide(WriteCustomColors(chosen));
  return true;
}

}  // namespace kelp
