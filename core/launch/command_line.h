// The program's command line: only its first argument counts.
#pragma once

#include <string>
#include <string_view>

namespace kelp {

// "/r" in any letter case: a random window place and no file.
bool IsRandomPlaceArgument(std::u16string_view argument);

// Surrounding double quotes removed; a doubled quote inside stands for one.
std::u16string RemoveQuotes(std::u16string_view argument);

}  // namespace kelp
