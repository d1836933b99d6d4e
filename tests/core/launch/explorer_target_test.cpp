#include "core/launch/explorer_target.h"

#include <gtest/gtest.h>

#include "tests/core/text_cases.h"

namespace kelp {
namespace {

TEST(SelectedFolder, TakesThePathUpToItsLastBackslashOrColon) {
  ExpectTextCases(SelectedFolder, {
      {u"  C:\\Data\\notes.txt \r\n", u"C:\\Data\\"},
      {u"C:\\Data\\", u"C:\\Data\\"},
      {u"C:notes.txt", u"C:"},
      {u"\\\\server\\share\\a.txt", u"\\\\server\\share\\"},
      {u"C:/Data/notes.txt", u"C:"},
      {u"notes.txt", u""},
      {u"   ", u""},
      {u"", u""},
  });
}

}  // namespace
}  // namespace kelp
