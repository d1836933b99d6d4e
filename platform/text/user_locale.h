// What the user's locale says about writing numbers.
#pragma once

namespace kelp {

// The decimal separator of the user's locale; '.' when the locale does not say.
char16_t UserDecimalSeparator();

}  // namespace kelp
