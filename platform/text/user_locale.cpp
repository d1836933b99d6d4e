/*
 * Asks Windows for the user's decimal separator, with a full stop to fall back on.
 */
#include "platform/text/user_locale.h"

#include <windows.h>

namespace kelp {

char16_t UserDecimalSeparator() {
  wchar_t separator[4] = {};
  // The count includes the closing null: 0 is a failure and 1 an empty separator, so a usable one
  // needs at least 2.
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4) < 2) return u'.';
  return static_cast<char16_t>(separator[0]);
}

}  // namespace kelp
