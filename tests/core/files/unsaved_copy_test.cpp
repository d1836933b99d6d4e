#include "core/files/unsaved_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelp {
namespace {

const std::vector<UnsavedCopy> kCopies = {
    {u"", u"", {}},
    {u"a", u"", {TextEncoding::Utf8, true, LineBreakStyle::Unix}},
    {u"two\r\nlines\rand\nmore", u"C:\\Texts\\notes.txt", {TextEncoding::Utf16Be, true, LineBreakStyle::Macintosh}},
    // What the editor holds, unit for unit: a NUL, a lone surrogate, a pair, a BOM character.
    {std::u16string(u"n\0l", 3) + u"\xD800x\U0001F600\xFEFF", u"D:\\\x00E9t\x00E9\\\x20AC.txt",
     {TextEncoding::Utf32Le, false, LineBreakStyle::Windows}},
    // A document without an encoding or line-break style (a refused open leaves that).
    {u"left as it was", u"C:\\a.txt", {std::nullopt, false, std::nullopt}},
    {u"ansi", u"", {TextEncoding::Ascii, false, LineBreakStyle::Windows}},
    {u"le", u"", {TextEncoding::Utf16Le, true, std::nullopt}},
};

TEST(UnsavedCopy, EveryDocumentReadsBackAsItWasWritten) {
  for (const UnsavedCopy& copy : kCopies) {
    const UnsavedCopyRead read = DecodeUnsavedCopy(EncodeUnsavedCopy(copy));
    EXPECT_EQ(read.error, UnsavedCopyError::None);
    ASSERT_TRUE(read.copy);
    EXPECT_EQ(*read.copy, copy);
  }
}

TEST(UnsavedCopy, LayoutIsFixed) {
  const ByteString bytes = EncodeUnsavedCopy(kCopies[1]);
  const ByteString expected("KELPCOPY\x01\x00" "\x02\x01\x02\x00" "\x00\x00\x00\x00"
                            "\x01\x00\x00\x00\x00\x00\x00\x00" "a\x00", 28);
  ASSERT_EQ(bytes.size(), expected.size() + 4);
  EXPECT_EQ(bytes.substr(0, expected.size()), expected);
}

TEST(UnsavedCopy, EveryCutShortCopyIsTruncatedAndNeverReadInPart) {
  const ByteString whole = EncodeUnsavedCopy(kCopies[2]);
  EXPECT_EQ(DecodeUnsavedCopy("").error, UnsavedCopyError::NotACopy);
  for (std::size_t length = 1; length < whole.size(); ++length) {
    const UnsavedCopyRead read = DecodeUnsavedCopy(std::string_view(whole).substr(0, length));
    EXPECT_FALSE(read.copy) << length;
    EXPECT_EQ(read.error, UnsavedCopyError::Truncated) << length;
  }
}

TEST(UnsavedCopy, EveryChangedByteIsCaught) {
  const ByteString whole = EncodeUnsavedCopy(kCopies[3]);
  for (std::size_t at = 0; at < whole.size(); ++at) {
    for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
      ByteString damaged = whole;
      damaged[at] = static_cast<char>(damaged[at] ^ flip);
      const UnsavedCopyRead read = DecodeUnsavedCopy(damaged);
      EXPECT_FALSE(read.copy) << "byte " << at << " flipped with " << int(flip);
      EXPECT_NE(read.error, UnsavedCopyError::None);
    }
  }
}

TEST(UnsavedCopy, OtherFilesLaterVersionsAndExtraBytesAreTold) {
  const ByteString whole = EncodeUnsavedCopy(kCopies[1]);
  struct Case {
    const char* label;
    ByteString bytes;
    UnsavedCopyError error;
  } cases[] = {
      {"a text file", "hello\r\n", UnsavedCopyError::NotACopy},
      {"a later version", ByteString("KELPCOPY\x02\x00", 10) + whole.substr(10), UnsavedCopyError::NewerVersion},
      {"version 0", ByteString("KELPCOPY\x00\x00", 10) + whole.substr(10), UnsavedCopyError::Damaged},
      {"a byte after the end", whole + "x", UnsavedCopyError::Damaged},
      {"a length past the end of the file",
       whole.substr(0, 22) + ByteString("\xFF\xFF\xFF\xFF\xFF\xFF\x00\x00", 8) + whole.substr(30),
       UnsavedCopyError::Truncated},
  };
  for (const Case& c : cases) {
    const UnsavedCopyRead read = DecodeUnsavedCopy(c.bytes);
    EXPECT_FALSE(read.copy) << c.label;
    EXPECT_EQ(read.error, c.error) << c.label;
  }
}

}  // namespace
}  // namespace kelp
