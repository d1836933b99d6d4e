// The encoders' block-at-a-time paths and the streamed save against a plain
// loop of the same rules: break by break, unit by unit, code point by code point.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/encoding/document_encoding.h"
#include "core/encoding/line_breaks.h"
#include "core/encoding/unicode.h"

namespace kelp {
namespace {

using namespace std::string_literals;

// The file's bytes as the rules say them, one unit at a time.
ByteString PlainEncoding(std::u16string_view text, TextEncoding encoding, bool withBom, LineBreakStyle style) {
  const std::u16string units = ToFileLineBreaks(text, style);
  ByteString bytes;
  switch (encoding) {
    case TextEncoding::Ascii:
      return Windows1252CodePage().Encode(units);
    case TextEncoding::Utf8: {
      if (withBom) bytes = "\xEF\xBB\xBF";
      CodePointJoiner joiner([&bytes](char32_t codePoint) { AppendUtf8(bytes, codePoint); });
      for (const char16_t unit : units) joiner.Put(unit);
      joiner.Finish();
      return bytes;
    }
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
      const bool bigEndian = encoding == TextEncoding::Utf16Be;
      if (withBom) bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
      for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
      }
      return bytes;
    }
    case TextEncoding::Utf32Le:
      return Utf32LeBytes(units, withBom);
  }
  return bytes;
}

TEST(DocumentEncodingEquivalence, WholeAndBlocksGiveThePlainBytes) {
  std::mt19937 random(99);
  // Literal suffix so the string does not end at its NUL.
  const std::u16string alphabet = u"ab\r\n\0\u00E9\u20AC\u4E2D\xD83D\xDE00\x7F\x80\xFF\x100"s;
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 60);
  const Windows1252CodePage ansi;
  for (int round = 0; round < 300; ++round) {
    std::u16string text;
    for (int i = length(random); i > 0; --i) text += alphabet[pick(random)];
    if (round % 7 == 0) text += std::u16string(100, u'x');  // long ASCII runs
    // Long ASCII lines, some with lone breaks, before what the code page has to take.
    if (round % 7 == 1 || round % 7 == 2) {
      std::u16string lines;
      for (int line = 0; line < 40; ++line) {
        lines += line % 9 == 0 ? u"a line\n" : line % 13 == 0 ? u"\r" : u"words\r\n";
      }
      text = lines + (round % 7 == 2 ? text : u"");
    }
    for (int encoding = 0; encoding <= static_cast<int>(TextEncoding::Utf32Le); ++encoding) {
      for (LineBreakStyle style : {LineBreakStyle::Windows, LineBreakStyle::Unix, LineBreakStyle::Macintosh}) {
        const bool withBom = round % 2 == 0;
        const DocumentFormat format{static_cast<TextEncoding>(encoding), withBom, style};
        const ByteString expected = PlainEncoding(text, *format.encoding, withBom, style);
        ASSERT_EQ(EncodeDocument(text, format, ansi), expected) << testing::PrintToString(text);
        for (std::size_t blockUnits : {2, 3, 5, 16, 1000}) {
          ByteString joined;
          int calls = 0;
          ASSERT_TRUE(EncodeDocumentInBlocks(text, format, ansi, [&](std::string_view block) {
            EXPECT_FALSE(block.empty());
            joined += block;
            ++calls;
            return true;
          }, blockUnits));
          ASSERT_EQ(joined, expected) << testing::PrintToString(text) << " in blocks of " << blockUnits;
        }
      }
    }
  }
}

TEST(DocumentEncodingEquivalence, ARefusedBlockStopsTheRest) {
  const std::u16string text(100, u'a');
  int calls = 0;
  EXPECT_FALSE(EncodeDocumentInBlocks(text, DocumentFormat{TextEncoding::Utf8, false, LineBreakStyle::Windows},
                                      Windows1252CodePage(), [&](std::string_view) { return ++calls < 2; }, 10));
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace kelp
