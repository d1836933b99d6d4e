/*
 * Checks that a known folder's path comes back with exactly one trailing backslash, so a file name
 * can be joined on directly, and an unknown id gives an empty string.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "platform/shell/profile_folders.h"

namespace kelp {
namespace {

TEST(SpecialFolder, KnownFoldersEndWithBackslashAndUnknownIsEmpty) {
  for (int csidl : {CSIDL_DESKTOP, CSIDL_APPDATA}) {
    const std::wstring path = GetSpecialFolderPath(csidl);
    ASSERT_FALSE(path.empty()) << csidl;
    EXPECT_EQ(path.back(), L'\\');
    EXPECT_NE(path.substr(0, path.size() - 1).back(), L'\\') << "one backslash only";
  }
  EXPECT_EQ(GetSpecialFolderPath(0xFF), L"");
}

}  // namespace
}  // namespace kelp
