/*
 * Checks document encoding from two sides: tables compare the bytes written for a given text and
 * format with literal file images, and random texts are encoded and then decoded back to the same
 * text. The round trips go through DecodeDetected when the bytes carry a BOM and through
 * DecodeForced when only the caller knows the encoding. Both halves use the Windows-1252 code page
 * for the ANSI encoding. Byte literals take the s suffix, because without it a string would end at
 * its first embedded NUL.
 */
#include "core/encoding/document_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "core/encoding/file_signature.h"
#include "core/encoding/text_decoding.h"

namespace kelp {
namespace {

using namespace std::string_literals;

// One row: the text in UTF-16, the wanted format, and the whole file image including any BOM and
// the final line break.
struct EncodeCase {
  std::u16string text;
  DocumentFormat format;
  std::string bytes;
};

class EncodeDocumentTest : public testing::TestWithParam<EncodeCase> {
 protected:
  // TextEncoding::Ascii writes through this code page, so U+20AC becomes the single byte 0x80
  // there.
  Windows1252CodePage ansi_;
};

TEST_P(EncodeDocumentTest, WritesTheExactBytes) {
  EXPECT_EQ(EncodeDocument(GetParam().text, GetParam().format, ansi_), GetParam().bytes);
}

// Takes optionals so that a row can leave the encoding or the line break unset, which are cases of
// their own in the Lines group.
DocumentFormat Format(std::optional<TextEncoding> encoding, bool withBom, std::optional<LineBreakStyle> lineBreak) {
  return {encoding, withBom, lineBreak};
}

constexpr auto kWindows = LineBreakStyle::Windows;
constexpr auto kUnix = LineBreakStyle::Unix;
constexpr auto kMacintosh = LineBreakStyle::Macintosh;

// A non-empty text gets a final line break if it has none, while an empty one gets at most its
// BOM. Some literals are split because a hex escape swallows every hex digit after it: "\xFEa"
// would be one escape, not the byte FE and the letter a.
INSTANTIATE_TEST_SUITE_P(
    Examples, EncodeDocumentTest,
    testing::Values(
        EncodeCase{u"abc", Format(TextEncoding::Utf8, false, kWindows), "abc\r\n"s},
        EncodeCase{u"abc", Format(TextEncoding::Utf8, false, kUnix), "abc\n"s},
        EncodeCase{u"abc", Format(TextEncoding::Utf8, false, kMacintosh), "abc\r"s},
        EncodeCase{u"abc", Format(TextEncoding::Utf16Le, true, kWindows), "\xFF\xFE" "a\0b\0c\0\r\0\n\0"s},
        EncodeCase{u"abc", Format(TextEncoding::Utf16Be, true, kWindows), "\xFE\xFF\0a\0b\0c\0\r\0\n"s},
        EncodeCase{u"abc", Format(TextEncoding::Utf32Le, true, kUnix),
                   "\xFF\xFE\0\0" "a\0\0\0" "b\0\0\0" "c\0\0\0" "\n\0\0\0"s},
        EncodeCase{u"\U0001F600", Format(TextEncoding::Utf32Le, false, kUnix), "\x00\xF6\x01\x00\n\0\0\0"s},
        EncodeCase{u"", Format(TextEncoding::Utf8, true, kWindows), "\xEF\xBB\xBF"s},
        EncodeCase{u"", Format(TextEncoding::Ascii, false, kWindows), ""s},
        EncodeCase{u"a\r\nb", Format(TextEncoding::Ascii, false, kWindows), "a\r\nb\r\n"s},
        EncodeCase{u"a\r\nb\r\n", Format(TextEncoding::Ascii, false, kUnix), "a\nb\n"s}));

// For U+1F600 in UTF-16, 0x1F600 - 0x10000 is 0xF600; its upper ten bits give D800 + 3D = D83D and
// its lower ten DC00 + 200 = DE00. Little endian stores that as 3D D8 00 DE, big endian as D8 3D
// DE 00.
INSTANTIATE_TEST_SUITE_P(
    Encodings, EncodeDocumentTest,
    testing::Values(
        EncodeCase{u"\u00E9\U0001F600", Format(TextEncoding::Utf8, true, kUnix),
                   "\xEF\xBB\xBF\xC3\xA9\xF0\x9F\x98\x80\n"s},
        EncodeCase{u"\u20AC", Format(TextEncoding::Utf8, false, kUnix), "\xE2\x82\xAC\n"s},
        EncodeCase{u"\U0001F600", Format(TextEncoding::Utf16Le, false, kUnix), "\x3D\xD8\x00\xDE\n\0"s},
        EncodeCase{u"\U0001F600", Format(TextEncoding::Utf16Be, false, kUnix), "\xD8\x3D\xDE\x00\0\n"s},
        // The ANSI code page has no BOM, and substitutes what it cannot hold.
        EncodeCase{u"a\u20AC\u4E2D", Format(TextEncoding::Ascii, true, kWindows), "a\x80?\r\n"s},
        // A lone surrogate has no UTF-8 form: U+FFFD, as the platform writes it.
        EncodeCase{u"a\xD800", Format(TextEncoding::Utf8, false, kUnix), "a\xEF\xBF\xBD\n"s},
        EncodeCase{u"\xDC00" u"a", Format(TextEncoding::Utf8, false, kUnix), "\xEF\xBF\xBD" "a\n"s},
        EncodeCase{u"\xD800\r\n", Format(TextEncoding::Utf8, false, kUnix), "\xEF\xBF\xBD\n"s},
        // A lone surrogate in UTF-32 keeps its value and the line break after it.
        EncodeCase{u"\xD800\r\n", Format(TextEncoding::Utf32Le, false, kUnix), "\x00\xD8\0\0\n\0\0\0"s}));

// Breaks of any kind in the text are turned into the chosen one, and a break already at the end is
// not doubled: "a\rb\nc" gets two converted breaks and one added, while "\r\n" as Macintosh is a
// single CR.
INSTANTIATE_TEST_SUITE_P(
    Lines, EncodeDocumentTest,
    testing::Values(
        EncodeCase{u"a\r\nb", Format(TextEncoding::Utf8, false, kUnix), "a\nb\n"s},
        EncodeCase{u"a\rb\nc", Format(TextEncoding::Utf8, false, kWindows), "a\r\nb\r\nc\r\n"s},
        EncodeCase{u"\r\n", Format(TextEncoding::Utf8, false, kMacintosh), "\r"s},
        EncodeCase{u"\r\n\r\n", Format(TextEncoding::Utf16Le, false, kUnix), "\n\0\n\0"s},
        // No line break chosen: CR LF.
        EncodeCase{u"a", Format(TextEncoding::Utf8, false, std::nullopt), "a\r\n"s},
        // No encoding (after a refused load): UTF-8 with BOM, whatever withBom says.
        EncodeCase{u"a\u00E9", Format(std::nullopt, false, kUnix), "\xEF\xBB\xBF" "a\xC3\xA9\n"s},
        EncodeCase{u"", Format(std::nullopt, false, std::nullopt), "\xEF\xBB\xBF"s}));

// Utf32LeBytes leaves line breaks alone, unlike EncodeDocument: "a\r" gives exactly two groups of
// four bytes. In D800 D800 DC00 the first unit stands alone and the other two join to U+10000, so
// a high surrogate may pair only with the unit right after it.
TEST(Utf32LeBytes, JoinsPairsAndKeepsLoneSurrogates) {
  struct Case {
    std::u16string text;
    bool withBom;
    std::string bytes;
  };
  const Case cases[] = {
      {u"", true, "\xFF\xFE\0\0"s},
      {u"", false, ""s},
      {u"a\r", false, "a\0\0\0\r\0\0\0"s},
      {u"\U0001F600", false, "\x00\xF6\x01\x00"s},
      {u"\U0010FFFF", false, "\xFF\xFF\x10\x00"s},
      {u"\xD800" u"a", false, "\x00\xD8\0\0" "a\0\0\0"s},
      {u"\xDC00\xD800", false, "\x00\xDC\0\0\x00\xD8\0\0"s},
      {u"\xD800\xD800\xDC00", false, "\x00\xD8\0\0\x00\x00\x01\x00"s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf32LeBytes(c.text, c.withBom), c.bytes) << testing::PrintToString(c.text);
    // What is written reads back as it was.
    EXPECT_EQ(ReadUtf32LeText(c.bytes, c.withBom), c.text);
  }
}

// The limit is the value of the code unit: U+00FF is still narrow and U+0100 is wide. U+1F600
// counts because its surrogates are far above 0xFF.
TEST(HasWideChars, AsksForEveryUnitAboveFF) {
  EXPECT_FALSE(HasWideChars(u""));
  EXPECT_FALSE(HasWideChars(u"abc\u00E9\u00FF"));
  EXPECT_TRUE(HasWideChars(u"abc\u0100"));
  EXPECT_TRUE(HasWideChars(u"\u20AC"));  // the code page holds it, the test asks all the same
  EXPECT_TRUE(HasWideChars(u"\U0001F600"));
}

// Random editor texts (CR LF breaks, a break at the end, no NUL, no lone
// surrogate) come back from their bytes unchanged, in every encoding and style.
class RoundTripTest : public testing::Test {
 protected:
  // Builds the text from up to maxPieces random pieces; a piece is one or two code units, so the
  // length may exceed maxPieces. With ansiOnly, the surrogate pair branch falls through to plain
  // ASCII. Zero pieces give an empty text, which the tests must cope with.
  std::u16string RandomEditorText(bool ansiOnly, int maxPieces = 200) {
    static constexpr char16_t kAnsiExtras[] = u"\u00A0\u00E9\u00FF\u20AC\u2122\u0152";
    static constexpr char16_t kWideExtras[] = u"\u0100\u4E2D\uFFFD\uE000\u00E9";
    std::uniform_int_distribution<int> kind(0, 9);
    // Printable characters only, so a CR or LF can come from nowhere but the CR LF branch.
    std::uniform_int_distribution<int> ascii(0x20, 0x7E);
    // Stays within both arrays of extras and off their terminating NUL, which would cut the text
    // on decoding.
    std::uniform_int_distribution<std::size_t> pick(0, 4);
    std::uniform_int_distribution<char32_t> astral(0x10000, 0x10FFFF);
    std::uniform_int_distribution<int> length(0, maxPieces);
    std::u16string text;
    for (int i = length(random_); i > 0; --i) {
      const int k = kind(random_);
      if (k == 0) {
        text += u"\r\n";
      } else if (k == 1) {
        text += ansiOnly ? kAnsiExtras[pick(random_)] : kWideExtras[pick(random_)];
      } else if (k == 2 && !ansiOnly) {
        // Splits the code point into a surrogate pair: U+10FFFF leaves 0xFFFFF, hence DBFF and
        // DFFF.
        const char32_t c = astral(random_) - 0x10000;
        text += static_cast<char16_t>(0xD800 + (c >> 10));
        text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
      } else {
        text += static_cast<char16_t>(ascii(random_));
      }
    }
    // Encoding adds a final break to a non-empty text, so a text without one would come back
    // longer than it went in.
    if (!text.empty() && !text.ends_with(u"\r\n")) text += u"\r\n";
    return text;
  }

  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random_{77};
  Windows1252CodePage ansi_;
};

constexpr TextEncoding kEncodings[] = {TextEncoding::Ascii, TextEncoding::Utf8, TextEncoding::Utf16Le,
                                       TextEncoding::Utf16Be, TextEncoding::Utf32Le};
constexpr LineBreakStyle kStyles[] = {kWindows, kUnix, kMacintosh};

TEST_F(RoundTripTest, DecodingTheEncodedTextGivesItBack) {
  for (int round = 0; round < 40; ++round) {
    for (TextEncoding encoding : kEncodings) {
      // The code page replaces characters it cannot hold, so the ANSI texts are limited to those
      // that survive the trip.
      const std::u16string text = RandomEditorText(encoding == TextEncoding::Ascii);
      for (LineBreakStyle style : kStyles) {
        for (bool withBom : {false, true}) {
          const DocumentFormat format{encoding, withBom, style};
          const ByteString bytes = EncodeDocument(text, format, ansi_);
          // With a BOM the file is recognised; without one the encoding is the user's choice.
          const bool recognised = withBom && encoding != TextEncoding::Ascii;
          // NoSignature is passed outright: a signature guessed from the bytes could name another
          // encoding, and the load would then be refused.
          const DecodedText decoded = recognised
                                          ? DecodeDetected(bytes, DetectFileSignature(bytes), ansi_)
                                          : DecodeForced(bytes, FileSignature::NoSignature, encoding, ansi_);
          ASSERT_EQ(decoded.outcome, LoadOutcome::Loaded);
          EXPECT_EQ(decoded.editorText, text);
          EXPECT_EQ(decoded.format.encoding, encoding);
          // Under NoSignature line breaks are searched as single bytes.
          const bool byteBreaks = encoding == TextEncoding::Ascii || encoding == TextEncoding::Utf8;
          // An empty text has no break to detect. UTF-16LE stores CR LF as 0D 00 0A 00, and a
          // search for single bytes finds no CR next to an LF there, so the style can come out as
          // Unix.
          if (!text.empty() && (recognised || byteBreaks)) {
            EXPECT_EQ(decoded.format.lineBreak, style);
          }
        }
      }
    }
  }
}

// Long enough that decoders hand the text over in many pieces, with breaks and
// surrogate pairs falling on the cuts.
TEST_F(RoundTripTest, LongTextsComeBackWhole) {
  for (TextEncoding encoding : kEncodings) {
    std::u16string text;
    while (text.size() < 60000) text += RandomEditorText(encoding == TextEncoding::Ascii);
    for (LineBreakStyle style : kStyles) {
      const ByteString bytes = EncodeDocument(text, DocumentFormat{encoding, false, style}, ansi_);
      const DecodedText decoded = DecodeForced(bytes, FileSignature::NoSignature, encoding, ansi_);
      ASSERT_EQ(decoded.outcome, LoadOutcome::Loaded);
      // Compares with == inside EXPECT_TRUE so that a failure prints the encoding and style
      // numbers instead of two huge strings.
      EXPECT_TRUE(decoded.editorText == text) << static_cast<int>(encoding) << " " << static_cast<int>(style);
    }
  }
}

}  // namespace
}  // namespace kelp
