// Tables of text-in, text-out cases for the functions of one text.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace kelp {

struct TextCase {
  std::u16string_view input;
  std::u16string_view expected;
};

template <class Function>
void ExpectTextCases(Function&& function, std::initializer_list<TextCase> cases) {
  for (const TextCase& c : cases) {
    EXPECT_EQ(function(c.input), c.expected) << testing::PrintToString(c.input);
  }
}

}  // namespace kelp
