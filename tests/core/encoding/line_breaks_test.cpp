/*
 * Checks the conversions between the line breaks of files and the CR LF that the editor's text
 * uses. Text enters through ToEditorLineBreaks or, in pieces, through EditorTextBuilder, and
 * leaves through ToFileLineBreaks; NormalizeLineBreaks applies the same rule but keeps NULs.
 * StepwiseCrLf restates that rule one unit at a time and serves as the yardstick for the random
 * texts. Much of the input is long or cut into pieces, so that breaks fall on the seams.
 */
#include "core/encoding/line_breaks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {
namespace {

using namespace std::string_literals;

// Text with NULs needs the s suffix in the rows, since a plain literal converts only up to its
// first NUL.
struct EditorCase {
  std::u16string text;
  std::u16string expected;
};

class ToEditorLineBreaksTest : public testing::TestWithParam<EditorCase> {};

TEST_P(ToEditorLineBreaksTest, LeavesOnlyCrLfAndNoNul) {
  EXPECT_EQ(ToEditorLineBreaks(GetParam().text), GetParam().expected);
}

// CR LF is matched first, so "\r\r\n\n" is CR, CR LF, LF: three breaks. In "a\r\0\nb" the CR has
// already become a break when the NUL ends the text, and the LF behind it is never seen.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToEditorLineBreaksTest,
    testing::Values(EditorCase{u"", u""}, EditorCase{u"abc", u"abc"}, EditorCase{u"a\r\nb", u"a\r\nb"},
                    EditorCase{u"a\nb\n", u"a\r\nb\r\n"}, EditorCase{u"a\rb\r", u"a\r\nb\r\n"},
                    EditorCase{u"\n\r", u"\r\n\r\n"},  // LF CR is two breaks
                    EditorCase{u"\r\r\n\n", u"\r\n\r\n\r\n"}, EditorCase{u"a\r\n\r\nb", u"a\r\n\r\nb"},
                    EditorCase{u"ab\0cd\r\n"s, u"ab"}, EditorCase{u"\0ab"s, u""},
                    EditorCase{u"a\r\0\nb"s, u"a\r\n"},
                    // Control characters below CR other than breaks stay.
                    EditorCase{u"\t\v\f\x01", u"\t\v\f\x01"}));

// Decoders hand their output over in pieces; a break may straddle two of them.
TEST(EditorTextBuilder, JoinsPiecesAsOneText) {
  // The expected text is that of the joined pieces: a CR at the end of one piece and an LF at the
  // start of the next are one break, even with an empty piece between them.
  struct Case {
    std::vector<std::u16string> pieces;
    std::u16string expected;
  };
  const Case cases[] = {
      {{u"a\r", u"\nb"}, u"a\r\nb"},
      {{u"a\r", u"", u"\nb"}, u"a\r\nb"},
      {{u"a\r", u"b\n"}, u"a\r\nb\r\n"},
      {{u"a\n", u"\r"}, u"a\r\n\r\n"},
      {{u"a", u"b\0"s, u"c"}, u"ab"},
  };
  for (const Case& c : cases) {
    // The 4 does not limit the result: the third case comes out six units long.
    EditorTextBuilder builder(4);
    for (const std::u16string& piece : c.pieces) builder.Append(piece);
    // Take is called on an rvalue and gives the builder up, so each case builds its own.
    EXPECT_EQ(std::move(builder).Take(), c.expected);
  }
}

// Long input is mended in pieces; breaks on the cuts must come out as in short input.
TEST(EditorTextBuilder, MendsLongTextAcrossItsInnerCuts) {
  // Each repeat has 13 units going in and 17 coming out, 65000 and 85000 in all. It ends in LF CR
  // and the next one starts with a letter, so the pattern means the same at every repeat.
  std::u16string text;
  std::u16string expected;
  for (int i = 0; i < 5000; ++i) {
    text += u"ab\r\ncd\nef\rg\n\r";
    expected += u"ab\r\ncd\r\nef\r\ng\r\n\r\n";
  }
  // Moving the whole text by up to three units puts different parts of the breaks on the builder's
  // inner cuts.
  for (std::size_t shift : {0u, 1u, 2u, 3u}) {
    const std::u16string shifted = std::u16string(shift, u'z') + text;
    EXPECT_TRUE(ToEditorLineBreaks(shifted) == std::u16string(shift, u'z') + expected) << shift;
  }
}

// The NUL sits in the middle of the second piece, so the end must be noticed inside a piece and
// not just at its start.
TEST(EditorTextBuilder, ReportsTheEndAtANul) {
  EditorTextBuilder builder(0);
  builder.Append(u"ab");
  EXPECT_FALSE(builder.Ended());
  builder.Append(u"c\0d"s);
  EXPECT_TRUE(builder.Ended());
}

// The rule unit by unit, as the text tools used to apply it to their results.
std::u16string StepwiseCrLf(std::u16string_view text) {
  std::u16string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') {
      result += text[i];
      continue;
    }
    result += u"\r\n";
    // Skips the LF of a CR LF pair, which has been written already. LF CR is not skipped and so
    // gives two breaks.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
  }
  return result;
}

// The loader's runs of bytes, cut anywhere, some longer than the builder's
// own pieces: the text and its line starts come out as from one walk, with
// NULs too where the builder keeps them.
TEST(EditorTextBuilder, FindsEveryLineStartOfWidenedRunsCutAnywhere) {
  // The length is spelled out because the bytes contain a NUL.
  constexpr std::string_view kBytes("\r\n\xE9\0aaaaaaaaa", 13);
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const bool keepsNuls = round % 4 == 3;
    std::string bytes(random() % 6000, 'a');
    // The first four bytes alone make about half of the text breaks; the full set is mostly the
    // letter a, which leaves longer runs between them.
    const std::size_t kinds = round % 2 == 0 ? 4 : kBytes.size();  // breaks dense or sparse
    for (char& byte : bytes) byte = kBytes[random() % kinds];
    // A NUL would end the builder's text here, whereas StepwiseCrLf goes on to the end.
    if (!keepsNuls) std::replace(bytes.begin(), bytes.end(), '\0', 'a');
    using Nul = EditorTextBuilder::Nul;
    EditorTextBuilder builder(bytes.size(), keepsNuls ? Nul::Kept : Nul::EndsText);
    for (std::size_t at = 0; at < bytes.size();) {
      // The + 1 keeps every run at one byte or more, without which the loop might not advance.
      const std::size_t length = std::min<std::size_t>(bytes.size() - at, random() % (round % 3 == 0 ? 5000 : 70) + 1);
      builder.AppendWidened(std::string_view(bytes).substr(at, length));
      at += length;
    }
    // The line starts are taken before the text, as Take is the last use of the builder.
    const std::vector<std::size_t> starts = std::move(builder).TakeLineStarts();
    const std::u16string text = std::move(builder).Take();
    std::u16string widened;
    // Goes through unsigned char, since where char is signed the byte E9 would widen to FFE9.
    for (const char byte : bytes) widened += static_cast<char16_t>(static_cast<unsigned char>(byte));
    const std::u16string expected = StepwiseCrLf(widened);
    ASSERT_TRUE(text == expected) << round;
    std::vector<std::size_t> expectedStarts;
    // A line starts right after each LF. The start of the text is not listed, and a break at the
    // very end gives a start equal to the length. Index 0 can be skipped because each LF has a CR
    // before it.
    for (std::size_t i = 1; i < expected.size(); ++i) {
      if (expected[i] == u'\n') expectedStarts.push_back(i + 1);
    }
    ASSERT_EQ(starts, expectedStarts) << round;
  }
}

// In the fixed example the NUL keeps CR and LF apart, so they become two breaks and not one.
TEST(NormalizeLineBreaks, IsTheEditorsRuleWithNulsKept) {
  EXPECT_EQ(NormalizeLineBreaks(u"a\0b\r\0\n"s), u"a\0b\r\n\0\r\n"s);
  std::mt19937 random(3);
  for (int round = 0; round < 20; ++round) {
    // Long enough to be mended in several pieces.
    std::u16string text(5000 + random() % 5000, u'a');
    for (char16_t& unit : text) unit = u"\r\n\0a"[random() % 4];
    ASSERT_EQ(NormalizeLineBreaks(text), StepwiseCrLf(text)) << round;
    // Without a NUL, find returns npos and substr takes the whole text.
    ASSERT_EQ(ToEditorLineBreaks(text), StepwiseCrLf(text.substr(0, text.find(u'\0')))) << round;
  }
}

TEST(HasOnlyCrLfBreaks, AnswersWhetherNormalizingChangesNothing) {
  // Both answers occur here: the first four texts are already normal, while the others hold a lone
  // CR or LF, some at the very end or next to a proper pair.
  for (const auto& text : {u""s, u"a\r\nb"s, u"\r\n\r\n"s, u"a\0\r\n"s, u"a\rb"s, u"a\nb"s, u"\r"s, u"\n\r"s,
                           u"a\r\n\r"s, u"\r\r\n"s}) {
    EXPECT_EQ(HasOnlyCrLfBreaks(text), NormalizeLineBreaks(text) == text) << text.size();
  }
  std::mt19937 random(5);
  // Long texts too, with breaks and NULs rare, so whole blocks are scanned at once.
  constexpr std::u16string_view kUnits(u"\r\n\r\naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\0", 42);
  for (int round = 0; round < 4000; ++round) {
    // Together with the next line this covers every mix over four rounds: short and long texts,
    // each with breaks dense (five units to pick from) and sparse.
    std::u16string text(random() % (round % 2 == 0 ? 12 : 90), u'a');
    for (char16_t& unit : text) unit = kUnits[random() % (round % 4 < 2 ? 5 : kUnits.size())];
    ASSERT_EQ(HasOnlyCrLfBreaks(text), NormalizeLineBreaks(text) == text) << round;
  }
}

struct FileCase {
  std::u16string text;
  LineBreakStyle style;
  std::u16string expected;
};

class ToFileLineBreaksTest : public testing::TestWithParam<FileCase> {};

TEST_P(ToFileLineBreaksTest, EndsEveryLineWithTheStyle) {
  EXPECT_EQ(ToFileLineBreaks(GetParam().text, GetParam().style), GetParam().expected);
}

// Every line ends up with the style's break, the last one too, but an empty text has no line to
// end. "a\r\nb\r\n" keeps its two breaks, while "abc" gains one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToFileLineBreaksTest,
    testing::Values(FileCase{u"", LineBreakStyle::Windows, u""},
                    FileCase{u"abc", LineBreakStyle::Windows, u"abc\r\n"},
                    FileCase{u"abc", LineBreakStyle::Unix, u"abc\n"},
                    FileCase{u"abc", LineBreakStyle::Macintosh, u"abc\r"},
                    FileCase{u"a\r\nb", LineBreakStyle::Unix, u"a\nb\n"},
                    FileCase{u"a\r\nb\r\n", LineBreakStyle::Macintosh, u"a\rb\r"},
                    FileCase{u"\r\n", LineBreakStyle::Unix, u"\n"},
                    FileCase{u"\r\n\r\n", LineBreakStyle::Unix, u"\n\n"},
                    FileCase{u"a\rb\nc\r\n", LineBreakStyle::Windows, u"a\r\nb\r\nc\r\n"},
                    FileCase{u"\n\r", LineBreakStyle::Unix, u"\n\n"}));

}  // namespace
}  // namespace kelp
