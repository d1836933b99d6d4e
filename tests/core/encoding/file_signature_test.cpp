/*
 * Checks the two questions asked of raw bytes before decoding: which encoding the first four bytes
 * suggest, and which line break the file uses. The second depends on the first, since the
 * signature decides how wide a CR or LF is and in which byte order it is searched. Each question
 * has one parameterised test fed by tables, and a last test maps the break found to the style of
 * the document.
 */
#include "core/encoding/file_signature.h"

#include <gtest/gtest.h>

#include <string>

namespace kelp {
namespace {

using namespace std::string_literals;

// The bytes are a std::string built from s literals, so NULs count towards the length. That
// matters here, because the guesses without a BOM rest on where the NULs stand.
struct SignatureCase {
  std::string bytes;
  FileSignature expected;
};

class DetectFileSignatureTest : public testing::TestWithParam<SignatureCase> {};

TEST_P(DetectFileSignatureTest, ClassifiesTheLeadingBytes) {
  // PrintToString shows the bytes escaped, so a failing row can be told apart even when it holds
  // NULs.
  EXPECT_EQ(DetectFileSignature(GetParam().bytes), GetParam().expected)
      << testing::PrintToString(GetParam().bytes);
}

// The order of the tests matters: FF FE 00 00 also begins with the UTF-16LE BOM, so the UTF-32LE
// one has to be tried first. Without a BOM the NUL positions decide: "a\0b\0" has them in the
// second and fourth byte and is taken as UTF-16LE, while "a\0\0b" and four NULs fit no pattern.
INSTANTIATE_TEST_SUITE_P(
    FirstMatchingTestWins, DetectFileSignatureTest,
    testing::Values(SignatureCase{"\xEF\xBB\xBF"
                                  "a\r\n"s,
                                  FileSignature::Utf8Bom},
                    SignatureCase{"\xFF\xFE\0\0a\0\0\0"s, FileSignature::Utf32LeBom},
                    SignatureCase{"\0\0\xFE\xFF"s, FileSignature::Utf32BeBom},
                    SignatureCase{"\xFF\xFE\x0A\0"s, FileSignature::Utf16LeBom},
                    SignatureCase{"\xFE\xFF\0a"s, FileSignature::Utf16BeBom},
                    SignatureCase{"a\0b\0"s, FileSignature::Utf16LeGuess},
                    SignatureCase{"\0a\0b"s, FileSignature::Utf16BeGuess},
                    SignatureCase{"a\0\0\0"s, FileSignature::Utf32LeGuess},
                    SignatureCase{"\0\0\0a"s, FileSignature::Utf32BeGuess},
                    SignatureCase{"ab\r\n"s, FileSignature::NoSignature},
                    SignatureCase{"\0\0\0\0"s, FileSignature::NoSignature},
                    SignatureCase{"a\0\0b"s, FileSignature::NoSignature},
                    // Only the first four bytes count.
                    SignatureCase{"abcd\0\0\0\0"s, FileSignature::NoSignature}));

// Missing bytes never match, so a short file is classified by the bytes it has.
INSTANTIATE_TEST_SUITE_P(ShortFiles, DetectFileSignatureTest,
                         testing::Values(SignatureCase{""s, FileSignature::NoSignature},
                                         SignatureCase{"a"s, FileSignature::NoSignature},
                                         SignatureCase{"\0"s, FileSignature::NoSignature},
                                         SignatureCase{"\xFF\xFE"s, FileSignature::Utf16LeBom},
                                         SignatureCase{"\xFF\xFE\0"s, FileSignature::Utf16LeBom},
                                         SignatureCase{"\xFE\xFF"s, FileSignature::Utf16BeBom},
                                         SignatureCase{"\xEF\xBB"s, FileSignature::NoSignature},
                                         SignatureCase{"\xEF\xBB\xBF"s, FileSignature::Utf8Bom},
                                         SignatureCase{"a\0b"s, FileSignature::NoSignature},
                                         SignatureCase{"\0\0\xFE"s, FileSignature::NoSignature},
                                         SignatureCase{"\0\0\0"s, FileSignature::NoSignature}));

// The signature is given by the row and not derived from the bytes, so a row can pair bytes with a
// signature they would not produce, such as a lone FF with the UTF-32LE BOM.
struct LineBreakCase {
  std::string bytes;
  FileSignature signature;
  LineBreakFound expected;
};

class DetectLineBreaksTest : public testing::TestWithParam<LineBreakCase> {};

TEST_P(DetectLineBreaksTest, FindsTheSignaturesPatterns) {
  EXPECT_EQ(DetectLineBreaks(GetParam().bytes, GetParam().signature), GetParam().expected)
      << testing::PrintToString(GetParam().bytes);
}

// Rank decides, not number or position: CR LF beats LF, and LF beats CR. "a\nb\nc\rd\r\n" has more
// single breaks than pairs and is still CrLf. "a\n\r" holds the two bytes in the wrong order for a
// pair, so it counts as Lf.
INSTANTIATE_TEST_SUITE_P(
    ByteEncodings, DetectLineBreaksTest,
    testing::Values(LineBreakCase{"ab\r\n"s, FileSignature::NoSignature, LineBreakFound::CrLf},
                    LineBreakCase{"ab\n"s, FileSignature::NoSignature, LineBreakFound::Lf},
                    LineBreakCase{"ab\r"s, FileSignature::NoSignature, LineBreakFound::Cr},
                    LineBreakCase{"ab"s, FileSignature::NoSignature, LineBreakFound::None},
                    LineBreakCase{""s, FileSignature::NoSignature, LineBreakFound::None},
                    // One CR LF anywhere decides the file.
                    LineBreakCase{"a\nb\nc\rd\r\n"s, FileSignature::NoSignature, LineBreakFound::CrLf},
                    LineBreakCase{"a\rb\n"s, FileSignature::NoSignature, LineBreakFound::Lf},
                    LineBreakCase{"a\n\r"s, FileSignature::NoSignature, LineBreakFound::Lf},
                    LineBreakCase{"\xEF\xBB\xBF"
                                  "a\r\n"s,
                                  FileSignature::Utf8Bom, LineBreakFound::CrLf}));

// Each break is searched as a pattern of the encoding's width. In 0A 0D 00 0A 00 62 the UTF-16LE
// pair 0D 00 0A 00 starts at offset 1 and is found although it straddles characters. In 61 00 0A
// 41 the LF byte is followed by 41 and not 00, so nothing matches.
INSTANTIATE_TEST_SUITE_P(
    WideEncodings, DetectLineBreaksTest,
    testing::Values(
        LineBreakCase{"\xFF\xFE\x0A\0a\0"s, FileSignature::Utf16LeBom, LineBreakFound::Lf},
        LineBreakCase{"\xFF\xFE"
                      "a\0\r\0\n\0"s,
                      FileSignature::Utf16LeBom, LineBreakFound::CrLf},
        LineBreakCase{"a\0\r\0"s, FileSignature::Utf16LeGuess, LineBreakFound::Cr},
        // Searched at any byte offset, not only at character boundaries.
        LineBreakCase{"\x0A\x0D\0\x0A\0b"s, FileSignature::Utf16LeGuess, LineBreakFound::CrLf},
        // An 8-bit LF inside UTF-16 text is no UTF-16 line break.
        LineBreakCase{"a\0\x0A\x41"s, FileSignature::Utf16LeGuess, LineBreakFound::None},
        LineBreakCase{"\xFE\xFF\0a\0\r\0\n"s, FileSignature::Utf16BeBom, LineBreakFound::CrLf},
        LineBreakCase{"\0a\0\n"s, FileSignature::Utf16BeGuess, LineBreakFound::Lf},
        LineBreakCase{"\xFF\xFE\0\0\r\0\0\0\n\0\0\0"s, FileSignature::Utf32LeBom, LineBreakFound::CrLf},
        LineBreakCase{"a\0\0\0\r\0\0\0"s, FileSignature::Utf32LeGuess, LineBreakFound::Cr},
        LineBreakCase{"\0\0\xFE\xFF\0\0\0\n"s, FileSignature::Utf32BeBom, LineBreakFound::Lf},
        LineBreakCase{"\0\0\0a\0\0\0\r\0\0\0\n"s, FileSignature::Utf32BeGuess, LineBreakFound::CrLf},
        // Nothing after the BOM, or less than it.
        LineBreakCase{"\xFF\xFE"s, FileSignature::Utf16LeBom, LineBreakFound::None},
        LineBreakCase{"\xFF"s, FileSignature::Utf32LeBom, LineBreakFound::None}));

// Covers all four results. A file without breaks needs some style for when it is saved, and it
// gets CR LF.
TEST(LineBreakStyleOf, TakesAFileWithoutBreaksAsWindows) {
  EXPECT_EQ(LineBreakStyleOf(LineBreakFound::CrLf), LineBreakStyle::Windows);
  EXPECT_EQ(LineBreakStyleOf(LineBreakFound::Lf), LineBreakStyle::Unix);
  EXPECT_EQ(LineBreakStyleOf(LineBreakFound::Cr), LineBreakStyle::Macintosh);
  EXPECT_EQ(LineBreakStyleOf(LineBreakFound::None), LineBreakStyle::Windows);
}

}  // namespace
}  // namespace kelp
