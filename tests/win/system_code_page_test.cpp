/*
 * Checks the conversion between bytes and UTF-16 through the system's code pages. Windows-1252 is
 * held against the program's own table, and the other pages against themselves: a text is
 * converted in one go and then in small pieces, and both results must be equal. A last case sends
 * 25 MiB through both directions.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/encoding/ansi_code_page.h"
#include "platform/text/system_code_page.h"

namespace kelp {
namespace {

std::string AllBytes() {
  std::string bytes(256, '\0');
  for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
  return bytes;
}

TEST(SystemCodePage, Windows1252AgreesWithTheNativeTable) {
  const SystemCodePage system(1252);
  const Windows1252CodePage table;
  const std::string bytes = AllBytes();
  const std::u16string text = system.Decode(bytes);
  // Covers all 256 byte values, so the two must also agree on the bytes Windows-1252 leaves
  // undefined.
  EXPECT_EQ(text, table.Decode(bytes));
  // The five undefined bytes need not come back; all others must.
  const std::u16string sample = u"Caf\u00e9 \u20ac5 \u201cquoted\u201d \u2013 \u0160";
  EXPECT_EQ(system.Encode(sample), table.Encode(sample));
  EXPECT_EQ(system.Decode(system.Encode(sample)), sample);
}

TEST(SystemCodePage, EmptyAndUnmappableInput) {
  const SystemCodePage system(1252);
  EXPECT_EQ(system.Decode(""), u"");
  EXPECT_EQ(system.Encode(u""), "");
  EXPECT_EQ(system.Encode(u"\u4e2d").size(), 1u) << "one substitute per character";
}

// Splitting a long input must never cut a character: every piece size gives the one-piece result.
struct PieceCase {
  const char* name;
  UINT codePage;
  std::u16string sample;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const PieceCase& c, std::ostream* out) { *out << c.name; }

class SystemCodePagePieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(SystemCodePagePieces, PiecesCutBetweenCharacters) {
  const PieceCase& c = GetParam();
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += c.sample;
  const SystemCodePage whole(c.codePage);
  const std::string bytes = whole.Encode(text);
  ASSERT_EQ(whole.Decode(bytes), text);
  // The smallest piece equals the longest character here, the four UTF-8 bytes of U+1F600. The
  // UTF-8 sample is 11 bytes long, so pieces of 11 cut at the same place in each repeat, while 4
  // to 7 move the cut through it.
  for (std::size_t piece : {4u, 5u, 6u, 7u, 11u, 64u}) {
    const SystemCodePage split(c.codePage, piece);
    EXPECT_EQ(split.Decode(bytes), text) << "piece " << piece;
    EXPECT_EQ(split.Encode(text), bytes) << "piece " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, SystemCodePagePieces,
    ::testing::Values(PieceCase{"Windows1252", 1252, u"ab\u00e9\u20ac"},
                      PieceCase{"Utf8", CP_UTF8, u"a\u00e9\u4e2d\U0001F600b"},
                      PieceCase{"ShiftJis", 932, u"a\u3042\u4e2d\uff71b\u30a2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemCodePage, TwentyFiveMebibytesRoundTrip) {
  const SystemCodePage system;
  // The 3 extra bytes give an uneven length, 26214403, so a split into even pieces ends with a
  // short one.
  std::string bytes(25 * (1 << 20) + 3, 'x');
  for (std::size_t i = 0; i < bytes.size(); i += 61) bytes[i] = '\n';
  const std::u16string text = system.Decode(bytes);
  ASSERT_EQ(text.size(), bytes.size());
  EXPECT_EQ(text[61], u'\n');
  EXPECT_EQ(system.Encode(text), bytes);
}

}  // namespace
}  // namespace kelp
