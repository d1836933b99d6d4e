/*
 * Checks that the user's decimal separator is a character above the space.
 */
#include <gtest/gtest.h>

#include "platform/text/user_locale.h"

namespace kelp {
namespace {

TEST(Locale, DecimalSeparatorIsOneVisibleCharacter) {
  const char16_t separator = UserDecimalSeparator();
  EXPECT_GT(separator, u' ');
}

}  // namespace
}  // namespace kelp
