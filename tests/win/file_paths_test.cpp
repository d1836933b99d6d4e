/*
 * Checks, through one table of paths, that ExtractFileName and ExtractFileDir cut a path at the
 * same place, so folder and name joined give the path back.
 */
#include <gtest/gtest.h>

#include "platform/files/file_paths.h"

namespace kelp {
namespace {

TEST(PathParts, NameAndFolderSplitAtLastDelimiter) {
  const struct {
    const wchar_t* path;
    const wchar_t* name;
    // The last backslash, slash or colon stays with the folder, so "C:a.txt" gives "C:".
    const wchar_t* dir;
  } cases[] = {
      {L"C:\\docs\\a.txt", L"a.txt", L"C:\\docs\\"},
      {L"C:\\a.txt", L"a.txt", L"C:\\"},
      {L"C:a.txt", L"a.txt", L"C:"},
      {L"\\\\server\\share\\dir\\b", L"b", L"\\\\server\\share\\dir\\"},
      {L"C:/unix/style.txt", L"style.txt", L"C:/unix/"},
      {L"C:\\docs\\", L"", L"C:\\docs\\"},
      {L"plain.txt", L"plain.txt", L""},
      {L"", L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractFileDir(c.path), c.dir) << c.path;
  }
}

}  // namespace
}  // namespace kelp
