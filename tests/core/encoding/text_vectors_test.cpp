// Each routine's block-at-a-time path against its plain loop, at every
// alignment and length around the block sizes.
#include "core/encoding/text_vectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kelp {
namespace {

class TextVectorsTest : public testing::Test {
 protected:
  // Random bytes from a small alphabet, so the values looked for come often.
  std::vector<unsigned char> Bytes(std::size_t count, std::initializer_list<unsigned char> alphabet) {
    std::vector<unsigned char> bytes(count);
    const std::vector<unsigned char> letters(alphabet);
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::uniform_int_distribution<int> rare(0, 40);
    for (unsigned char& byte : bytes) byte = rare(random_) == 0 ? letters[pick(random_)] : 'a';
    return bytes;
  }
  std::vector<char16_t> Units(std::size_t count, std::initializer_list<char16_t> alphabet) {
    std::vector<char16_t> units(count);
    const std::vector<char16_t> letters(alphabet);
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::uniform_int_distribution<int> rare(0, 40);
    for (char16_t& unit : units) unit = rare(random_) == 0 ? letters[pick(random_)] : u'a';
    return units;
  }
  // Offsets of every alignment of the widest block, lengths up to a few of them.
  template <class Check>
  void ForEachSlice(Check check) {
    for (std::size_t offset = 0; offset < 32; ++offset)
      for (std::size_t count = 0; count < 100; ++count) check(offset, count);
  }

  std::mt19937 random_{42};
};

TEST_F(TextVectorsTest, ScansFindWhatThePlainLoopsFind) {
  for (int round = 0; round < 20; ++round) {
    const std::vector<unsigned char> bytes = Bytes(140, {0, '\r', '\n', 0x7F, 0x80, 0xFF, 'z'});
    const std::vector<char16_t> units = Units(140, {0, u'\r', u'\n', 0x0D0A, 0x0A0D, 0x100, 0xFFFF});
    ForEachSlice([&](std::size_t offset, std::size_t count) {
      ASSERT_EQ(AsciiRunLength(bytes.data() + offset, count), AsciiRunLengthPlain(bytes.data() + offset, count));
      ASSERT_EQ(FindBreakOrNul(bytes.data() + offset, count), FindBreakOrNulPlain(bytes.data() + offset, count));
      ASSERT_EQ(FindBreakOrNul(units.data() + offset, count), FindBreakOrNulPlain(units.data() + offset, count));
    });
  }
}

TEST_F(TextVectorsTest, ConversionsWriteWhatThePlainLoopsWrite) {
  for (int round = 0; round < 20; ++round) {
    const std::vector<unsigned char> bytes = Bytes(280, {0, 0x7F, 0x80, 0xFF, 0x12});
    const std::vector<char16_t> units = Units(140, {0x7F, 0x80, 0xFF, 0x100, 0xD83D, 0xFFFF});
    ForEachSlice([&](std::size_t offset, std::size_t count) {
      std::vector<char16_t> fast(count + 1, u'#'), plain(count + 1, u'#');
      WidenBytes(bytes.data() + offset, count, fast.data());
      WidenBytesPlain(bytes.data() + offset, count, plain.data());
      ASSERT_EQ(fast, plain);
      for (bool bigEndian : {false, true}) {
        UnitsFromPairs(bytes.data() + offset, count, bigEndian, fast.data());
        UnitsFromPairsPlain(bytes.data() + offset, count, bigEndian, plain.data());
        ASSERT_EQ(fast, plain);
        std::vector<unsigned char> fastPairs(2 * count + 1, '#'), plainPairs(2 * count + 1, '#');
        PairsFromUnits(units.data() + offset, count, bigEndian, fastPairs.data());
        PairsFromUnitsPlain(units.data() + offset, count, bigEndian, plainPairs.data());
        ASSERT_EQ(fastPairs, plainPairs);
      }
      std::vector<unsigned char> fastNarrow(count + 1, '#'), plainNarrow(count + 1, '#');
      const std::size_t fastRun = NarrowAsciiRun(units.data() + offset, count, fastNarrow.data());
      ASSERT_EQ(fastRun, NarrowAsciiRunPlain(units.data() + offset, count, plainNarrow.data()));
      ASSERT_TRUE(std::equal(fastNarrow.begin(), fastNarrow.begin() + fastRun, plainNarrow.begin()));
    });
  }
}

// Every width this build and this processor have, each on its own: the
// routines above take only the widest, and leave the narrower to their ends.
TEST_F(TextVectorsTest, EveryWidthFindsAndWritesWhatThePlainLoopsDo) {
  const std::vector<TextVectorRoutines> widths = AvailableTextVectorRoutines();
  ASSERT_FALSE(widths.empty());
  EXPECT_STREQ(widths.front().name, "plain");
  for (int round = 0; round < 10; ++round) {
    const std::vector<unsigned char> bytes = Bytes(240, {'\r', '\n', 0, 0x7F, 0x80, 0xFF});
    const std::vector<char16_t> units = Units(240, {u'\r', u'\n', 0, 0x7F, 0x80, 0xFF, 0x100, 0xFF80, 0x8000});
    for (const TextVectorRoutines& width : widths) {
      SCOPED_TRACE(width.name);
      ForEachSlice([&](std::size_t offset, std::size_t count) {
        const unsigned char* in = bytes.data() + offset;
        const char16_t* wide = units.data() + offset;
        ASSERT_EQ(width.asciiRunLength(in, count), AsciiRunLengthPlain(in, count));
        ASSERT_EQ(width.findBreakOrNulInBytes(in, count), FindBreakOrNulPlain(in, count));
        ASSERT_EQ(width.findBreakOrNulInUnits(wide, count), FindBreakOrNulPlain(wide, count));
        std::vector<char16_t> widened(count + 1, u'#'), plainWidened(count + 1, u'#');
        width.widenBytes(in, count, widened.data());
        WidenBytesPlain(in, count, plainWidened.data());
        ASSERT_EQ(widened, plainWidened);
        std::vector<unsigned char> narrowed(count + 1, '#'), plainNarrowed(count + 1, '#');
        const std::size_t run = width.narrowAsciiRun(wide, count, narrowed.data());
        ASSERT_EQ(run, NarrowAsciiRunPlain(wide, count, plainNarrowed.data()));
        ASSERT_TRUE(std::equal(narrowed.begin(), narrowed.begin() + static_cast<std::ptrdiff_t>(run),
                               plainNarrowed.begin()));
        // Nothing is written past the run's end.
        ASSERT_EQ(narrowed[count], '#');
      });
    }
  }
}

// The fused routines stop where the plain ones do, with the same units or
// bytes before that place, and never write past their count.
TEST_F(TextVectorsTest, EveryWidthOfTheFusedRoutinesStopsWhereThePlainLoopsDo) {
  const std::vector<TextVectorRoutines> widths = AvailableTextVectorRoutines();
  for (int round = 0; round < 10; ++round) {
    const std::vector<unsigned char> bytes = Bytes(240, {'\r', '\n', 0, 0x7F, 0x80, 0xFF, 0x0D + 0x80});
    const std::vector<char16_t> units =
        Units(240, {u'\r', u'\n', 0, 0x7F, 0x80, 0xFF, 0x100, 0xFF80, 0x8000, 0x0D0A, 0x8D, 0x10D});
    for (const TextVectorRoutines& width : widths) {
      SCOPED_TRACE(width.name);
      ForEachSlice([&](std::size_t offset, std::size_t count) {
        const unsigned char* in = bytes.data() + offset;
        const char16_t* wide = units.data() + offset;
        std::vector<char16_t> widened(count + 1, u'#'), plainWidened(count + 1, u'#');
        const std::size_t widenedRun = width.widenUntilBreakOrNul(in, count, widened.data());
        ASSERT_EQ(widenedRun, WidenUntilBreakOrNulPlain(in, count, plainWidened.data()));
        ASSERT_EQ(widenedRun, FindBreakOrNulPlain(in, count));
        ASSERT_TRUE(std::equal(widened.begin(), widened.begin() + static_cast<std::ptrdiff_t>(widenedRun),
                               plainWidened.begin()));
        ASSERT_EQ(widened[count], u'#');
        std::vector<unsigned char> narrowed(count + 1, '#'), plainNarrowed(count + 1, '#');
        const std::size_t narrowedRun = width.narrowAsciiUntilBreakOrNul(wide, count, narrowed.data());
        ASSERT_EQ(narrowedRun, NarrowAsciiUntilBreakOrNulPlain(wide, count, plainNarrowed.data()));
        ASSERT_EQ(narrowedRun, std::min(FindBreakOrNulPlain(wide, count), NarrowAsciiRunPlain(wide, count,
                                                                                              plainNarrowed.data())));
        ASSERT_TRUE(std::equal(narrowed.begin(), narrowed.begin() + static_cast<std::ptrdiff_t>(narrowedRun),
                               plainNarrowed.begin()));
        ASSERT_EQ(narrowed[count], '#');
      });
    }
  }
}

// The letters' neighbours in the code, and units that differ from a letter
// only in the high byte or the sign bit, around every block edge.
TEST_F(TextVectorsTest, EveryWidthChangesTheCaseOfAsciiLettersOnly) {
  const std::vector<TextVectorRoutines> widths = AvailableTextVectorRoutines();
  for (int round = 0; round < 10; ++round) {
    const std::vector<char16_t> units = Units(240, {u'@', u'A', u'Z', u'[', u'`', u'a', u'z', u'{', 0xE9, 0xC9, 0x141,
                                                    0x8041, 0x8061, 0xFF5A, 0x7A, 0x5A});
    for (const TextVectorRoutines& width : widths) {
      SCOPED_TRACE(width.name);
      ForEachSlice([&](std::size_t offset, std::size_t count) {
        const char16_t* in = units.data() + offset;
        for (AsciiCase to : {AsciiCase::Upper, AsciiCase::Lower}) {
          std::vector<char16_t> changed(count + 1, u'#'), expected(count + 1, u'#');
          width.changeAsciiCase(in, count, to, changed.data());
          for (std::size_t i = 0; i < count; ++i) {
            const char16_t unit = in[i];
            const bool lower = unit >= u'a' && unit <= u'z', upper = unit >= u'A' && unit <= u'Z';
            expected[i] = to == AsciiCase::Upper && lower   ? static_cast<char16_t>(unit - 32)
                          : to == AsciiCase::Lower && upper ? static_cast<char16_t>(unit + 32)
                                                            : unit;
          }
          ASSERT_EQ(changed, expected);
        }
      });
    }
  }
  // In place, as the tools change a text they own.
  std::u16string text = u"Kelp edits text: ABC xyz \u00E9 [`{@]";
  ChangeAsciiCase(text.data(), text.size(), AsciiCase::Upper, text.data());
  EXPECT_EQ(text, u"KELP EDITS TEXT: ABC XYZ \u00E9 [`{@]");
}

}  // namespace
}  // namespace kelp
