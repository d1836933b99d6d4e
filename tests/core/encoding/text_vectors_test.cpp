// Each routine's block-at-a-time path against its plain loop, at every
// alignment and length around the block sizes.
#include "core/encoding/text_vectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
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
  // As Bytes and Units, with one letter in `oneIn` from the alphabet.
  template <class Element>
  std::vector<Element> Mixed(std::size_t count, std::initializer_list<Element> alphabet, int oneIn) {
    std::vector<Element> elements(count);
    const std::vector<Element> letters(alphabet);
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::uniform_int_distribution<int> rare(1, oneIn);
    for (Element& element : elements) element = rare(random_) == 1 ? letters[pick(random_)] : Element{'a'};
    return elements;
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

using namespace std::string_literals;
using namespace std::string_view_literals;

// The rules themselves, case by case: the plain loops are what the vector paths are checked against.
TEST(WidenWithCrLfBreaksPlain, MendsEveryBreakAndStopsAtANul) {
  struct Case {
    std::string bytes;
    std::u16string units;
    std::vector<std::size_t> lineStarts;
    std::size_t read;
  };
  const Case cases[] = {
      {"", u"", {}, 0},
      {"ab", u"ab", {}, 2},
      {"a\nb", u"a\r\nb", {3}, 3},
      {"a\rb", u"a\r\nb", {3}, 3},
      {"a\r\nb", u"a\r\nb", {3}, 4},
      {"\n\r", u"\r\n\r\n", {2, 4}, 2},  // LF CR is two breaks
      {"\r\r\n\n", u"\r\n\r\n\r\n", {2, 4, 6}, 4},
      {"a\r", u"a\r\n", {3}, 2},  // the next piece's owner skips an LF at its start
      {"ab\0cd"s, u"ab", {}, 2},
      {"a\r\0\n"s, u"a\r\n", {3}, 2},
      {"caf\xE9\n", u"caf\u00E9\r\n", {6}, 5},
  };
  for (const Case& c : cases) {
    std::vector<char16_t> units(2 * c.bytes.size());
    std::vector<std::size_t> starts(c.bytes.size());
    const CrLfRun run = WidenWithCrLfBreaksPlain(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                                 c.bytes.size(), units.data(), starts.data());
    EXPECT_EQ(std::u16string(units.data(), run.written), c.units) << c.bytes;
    EXPECT_EQ(std::vector<std::size_t>(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(run.lines)),
              c.lineStarts)
        << c.bytes;
    EXPECT_EQ(run.read, c.read) << c.bytes;
  }
}

TEST(NarrowWithBreaksPlain, WritesEachCrLfInTheStyleAndStopsAtWhatItCannotWrite) {
  struct Case {
    std::u16string units;
    NarrowedUnits kept;
    LineBreakStyle style;
    std::string bytes;
    std::size_t read;
  };
  constexpr NarrowedUnits kAscii = NarrowedUnits::Ascii, kLatin1 = NarrowedUnits::Latin1;
  constexpr LineBreakStyle kUnix = LineBreakStyle::Unix, kWindows = LineBreakStyle::Windows;
  const Case cases[] = {
      {u"", kAscii, kUnix, "", 0},
      {u"ab\r\ncd\r\n", kAscii, kUnix, "ab\ncd\n", 8},
      {u"ab\r\ncd", kAscii, kWindows, "ab\r\ncd", 6},
      {u"ab\r\ncd", kAscii, LineBreakStyle::Macintosh, "ab\rcd", 6},
      {u"caf\u00E9\r\n", kAscii, kUnix, "caf", 3},
      {u"caf\u00E9\r\n", kLatin1, kUnix, "caf\xE9\n", 6},
      {u"\u0080\u00FF", kLatin1, kUnix, "\x80\xFF", 2},
      {u"\u0080", kAscii, kUnix, "", 0},
      {u"a\u0100b", kLatin1, kUnix, "a", 1},
      {u"a\u8000b", kLatin1, kUnix, "a", 1},
      {u"a\rb", kAscii, kUnix, "a", 1},  // lone breaks are the caller's
      {u"a\nb", kLatin1, kWindows, "a", 1},
      {u"a\r", kAscii, kUnix, "a", 1},  // a pair must end within the units given
      {u"a\n\r\nb", kAscii, kUnix, "a", 1},
      {u"a\0b"s, kAscii, kUnix, "a\0b"s, 3},
  };
  for (const Case& c : cases) {
    std::string bytes(c.units.size(), '#');
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    const NarrowedRun run = NarrowWithBreaksPlain(c.units.data(), c.units.size(), c.kept, c.style, out);
    EXPECT_EQ(bytes.substr(0, run.written), c.bytes) << c.bytes;
    EXPECT_EQ(run.read, c.read) << c.bytes;
  }
  // The LF just past the count is not the CR's to take.
  unsigned char out[2];
  EXPECT_EQ(NarrowWithBreaksPlain(u"a\r\n", 2, kAscii, kUnix, out).read, 1U);
}

// What a mending wrote up to its run's end, and the line starts it found.
struct Mended {
  CrLfRun run;
  std::u16string units;
  std::vector<std::size_t> lineStarts;
  friend bool operator==(const Mended& a, const Mended& b) {
    return a.run.read == b.run.read && a.units == b.units && a.lineStarts == b.lineStarts;
  }
};

// Runs a mending in exactly the room it is promised, so that a write past it is caught.
template <class Element>
Mended MendedBy(CrLfRun (*mend)(const Element*, std::size_t, char16_t*, std::size_t*) noexcept, const Element* in,
                std::size_t count) {
  std::vector<char16_t> units(2 * count);
  std::vector<std::size_t> starts(count);
  const CrLfRun run = mend(in, count, units.data(), starts.data());
  return {run, std::u16string(units.data(), run.written),
          std::vector<std::size_t>(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(run.lines))};
}

// The mending routines take every break of a block in one step: breaks on
// and across every block edge, dense and sparse, lone and in pairs, with a
// NUL now and then, against the plain loops. The room is exactly what the
// routines are promised, so a write past it is caught.
TEST_F(TextVectorsTest, EveryWidthOfTheMendingRoutinesWritesWhatThePlainLoopsWrite) {
  const std::vector<TextVectorRoutines> widths = AvailableTextVectorRoutines();
  for (int round = 0; round < 6; ++round) {
    const int oneIn = round % 3 == 0 ? 2 : round % 3 == 1 ? 6 : 40;
    // Every other round without a NUL, so that long runs go through whole.
    const char16_t nulOrNot = round % 2 == 0 ? 0 : u'z';
    const std::vector<unsigned char> bytes = Mixed<unsigned char>(
        400, {'\r', '\n', '\r', '\n', '\r', '\n', 0x8D, 0x8A, 0xFF, static_cast<unsigned char>(nulOrNot)}, oneIn);
    const std::vector<char16_t> units =
        Mixed<char16_t>(400, {u'\r', u'\n', u'\r', u'\n', 0x0D0A, 0x0A0D, 0x10D, 0xFF0A, nulOrNot}, oneIn);
    for (const TextVectorRoutines& width : widths) {
      SCOPED_TRACE(width.name);
      for (std::size_t offset = 0; offset < 32; ++offset) {
        for (std::size_t count = 0; count < 200; ++count) {
          const unsigned char* in = bytes.data() + offset;
          ASSERT_TRUE(MendedBy(width.widenWithCrLfBreaks, in, count) == MendedBy(WidenWithCrLfBreaksPlain, in, count))
              << offset << ' ' << count;
          const char16_t* wide = units.data() + offset;
          ASSERT_TRUE(MendedBy(width.copyWithCrLfBreaks, wide, count) == MendedBy(CopyWithCrLfBreaksPlain, wide, count))
              << offset << ' ' << count;
        }
      }
    }
  }
}

// The editor's text holds CR LF pairs, which the narrowing takes in its
// stride; lone breaks and units beyond the range kept end its run.
TEST_F(TextVectorsTest, EveryWidthOfTheNarrowingWithBreaksWritesWhatThePlainLoopWrites) {
  const std::vector<TextVectorRoutines> widths = AvailableTextVectorRoutines();
  for (int round = 0; round < 6; ++round) {
    const int oneIn = round % 3 == 0 ? 3 : round % 3 == 1 ? 8 : 40;
    std::vector<char16_t> units = Mixed<char16_t>(
        400, {u'\r', u'\r', u'\r', u'\n', 0, 0x7F, 0x80, 0xE9, 0xFF, 0x100, 0x10D, 0x10A, 0x8000, 0xFF0D, 0x0D0A},
        oneIn);
    // Most CRs start a pair, as in the editor's text; the rest stay lone, as do the LFs drawn.
    std::bernoulli_distribution lone(round % 2 == 0 ? 0.02 : 0.2);
    for (std::size_t i = 0; i + 1 < units.size(); ++i) {
      if (units[i] == u'\r' && !lone(random_)) units[i + 1] = u'\n';
    }
    for (const TextVectorRoutines& width : widths) {
      SCOPED_TRACE(width.name);
      for (NarrowedUnits kept : {NarrowedUnits::Ascii, NarrowedUnits::Latin1}) {
        for (LineBreakStyle style : {LineBreakStyle::Unix, LineBreakStyle::Windows, LineBreakStyle::Macintosh}) {
          for (std::size_t offset = 0; offset < 32; ++offset) {
            for (std::size_t count = 0; count < 200; ++count) {
              const char16_t* in = units.data() + offset;
              std::vector<unsigned char> narrowed(count), plainNarrowed(count);
              const NarrowedRun run = width.narrowWithBreaks(in, count, kept, style, narrowed.data());
              const NarrowedRun plain = NarrowWithBreaksPlain(in, count, kept, style, plainNarrowed.data());
              ASSERT_EQ(run.read, plain.read) << offset << ' ' << count << ' ' << static_cast<int>(style);
              ASSERT_EQ(run.written, plain.written) << offset << ' ' << count << ' ' << static_cast<int>(style);
              ASSERT_TRUE(std::equal(narrowed.begin(), narrowed.begin() + static_cast<std::ptrdiff_t>(run.written),
                                     plainNarrowed.begin()));
            }
          }
        }
      }
    }
  }
}

// One break or two, at every place of a block and across every block edge,
// and a CR LF followed by what makes the next block go the stepwise way.
TEST_F(TextVectorsTest, EveryWidthTakesABreakAtEveryPlace) {
  const std::vector<TextVectorRoutines> widths = AvailableTextVectorRoutines();
  for (const std::u16string_view form : {u"\r\n"sv, u"\n"sv, u"\r"sv, u"\r\n\r\n"sv, u"\n\n"sv, u"\r\r"sv, u"\n\r"sv,
                                         u"\r\n\n"sv, u"\r\n\u00E9"sv, u"\r\n\0"sv}) {
    for (std::size_t place = 0; place < 100; ++place) {
      std::u16string units(150, u'a');
      units.replace(place, form.size(), form);
      const std::vector<unsigned char> bytes(units.begin(), units.end());
      for (const TextVectorRoutines& width : widths) {
        SCOPED_TRACE(width.name);
        // Every length from just before the break to two widest steps past it.
        for (std::size_t count = place; count <= std::min(units.size(), place + 70); ++count) {
          ASSERT_TRUE(MendedBy(width.widenWithCrLfBreaks, bytes.data(), count) ==
                      MendedBy(WidenWithCrLfBreaksPlain, bytes.data(), count))
              << place << ' ' << count;
          for (LineBreakStyle style : {LineBreakStyle::Unix, LineBreakStyle::Windows, LineBreakStyle::Macintosh}) {
            std::vector<unsigned char> narrowed(count), plainNarrowed(count);
            const NarrowedRun narrowedRun =
                width.narrowWithBreaks(units.data(), count, NarrowedUnits::Ascii, style, narrowed.data());
            const NarrowedRun plainRun =
                NarrowWithBreaksPlain(units.data(), count, NarrowedUnits::Ascii, style, plainNarrowed.data());
            ASSERT_EQ(narrowedRun.read, plainRun.read) << place << ' ' << count;
            ASSERT_EQ(narrowedRun.written, plainRun.written) << place << ' ' << count;
            ASSERT_TRUE(std::equal(narrowed.begin(),
                                   narrowed.begin() + static_cast<std::ptrdiff_t>(narrowedRun.written),
                                   plainNarrowed.begin()))
                << place << ' ' << count << ' ' << static_cast<int>(style);
          }
        }
      }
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
