#include "core/settings/ini_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelp {
namespace {

constexpr std::u16string_view kHandEdited =
    u"; written by hand\r\n"
    u"stray=before any section\r\n"
    u"[Kelp]\r\n"
    u"  Version = 042000  \r\n"
    u"not a pair\r\n"
    u"; note=kept\r\n"
    u"\r\n"
    u"[ Size ]\n"
    u"MainW=\t640\r"
    u"MainH=480";

TEST(IniFile, KeepsEveryLineAsWrittenAndEndsLinesWithCrLf) {
  // Up to "[ Size ]" every line already ends with CR LF; after it only the line ends change.
  const auto crLfPart = kHandEdited.substr(0, kHandEdited.find(u"[ Size ]"));
  EXPECT_EQ(IniFile::Parse(kHandEdited).Serialize(),
            std::u16string(crLfPart) + u"[ Size ]\r\nMainW=\t640\r\nMainH=480\r\n");
  EXPECT_EQ(IniFile::Parse(u"").Serialize(), u"");
  EXPECT_EQ(IniFile::Parse(u"\uFEFF[A]\r\nk=v\r\n").Serialize(), u"[A]\r\nk=v\r\n");
  // A file written with a mark and read by a decoder that kept another: the section is read at once,
  // not only after the next save.
  const IniFile doubled = IniFile::Parse(u"\uFEFF\uFEFF[A]\r\nk=v\r\n");
  EXPECT_EQ(doubled.Value(u"A", u"k"), u"v");
  EXPECT_EQ(doubled.Serialize(), u"[A]\r\nk=v\r\n");
}

TEST(IniFile, FindsValuesTrimmedAndWithoutRegardToCase) {
  const IniFile ini = IniFile::Parse(kHandEdited);
  EXPECT_EQ(ini.Value(u"kelp", u"VERSION"), u"042000");
  EXPECT_EQ(ini.Value(u"SIZE", u"mainw"), u"640");
  EXPECT_EQ(ini.Value(u"Size", u"MainH"), u"480");
  EXPECT_EQ(ini.Value(u"Kelp", u"not a pair"), std::nullopt);
  EXPECT_EQ(ini.Value(u"Kelp", u"; note"), std::nullopt);
  EXPECT_EQ(ini.Value(u"Kelp", u"stray"), std::nullopt);
  EXPECT_EQ(ini.Value(u"Size", u"Version"), std::nullopt);
  EXPECT_EQ(ini.Value(u"Positions", u"MainX"), std::nullopt);
}

TEST(IniFile, TakesTheFirstKeyAcrossSectionsOfTheSameName) {
  const IniFile ini = IniFile::Parse(u"[A]\r\nk=1\r\nk=2\r\n[B]\r\nm=3\r\n[a]\r\nk=4\r\nn=5\r\n");
  EXPECT_EQ(ini.Value(u"A", u"k"), u"1");
  EXPECT_EQ(ini.Value(u"A", u"n"), u"5");
  EXPECT_EQ(ini.Value(u"B", u"n"), std::nullopt);
}

struct EditCase {
  const char* name;
  std::u16string_view before;
  std::u16string_view section;
  std::u16string_view key;
  std::u16string_view value;
  std::u16string_view after;
};

class IniFileSetValue : public testing::TestWithParam<EditCase> {};

TEST_P(IniFileSetValue, ChangesOnlyWhatItMust) {
  IniFile ini = IniFile::Parse(GetParam().before);
  ini.SetValue(GetParam().section, GetParam().key, GetParam().value);
  EXPECT_EQ(ini.Serialize(), GetParam().after);
  EXPECT_EQ(ini.Value(GetParam().section, GetParam().key), std::u16string(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, IniFileSetValue,
    testing::Values(
        EditCase{"ReplacesInPlaceKeepingTheKeysSpelling", u"[A]\r\n Key = old \r\nz=1\r\n", u"a", u"KEY", u"new",
                 u"[A]\r\nKey=new\r\nz=1\r\n"},
        EditCase{"AppendsAtTheEndOfItsSectionBeforeBlankLines", u"[A]\r\nx=1\r\n; c\r\n\r\n[B]\r\ny=2\r\n", u"A",
                 u"k", u"v", u"[A]\r\nx=1\r\n; c\r\nk=v\r\n\r\n[B]\r\ny=2\r\n"},
        EditCase{"FillsAnEmptySection", u"[A]\r\n[B]\r\n", u"A", u"k", u"v", u"[A]\r\nk=v\r\n[B]\r\n"},
        EditCase{"AppendsANewSectionAtTheEnd", u"[A]\r\nx=1\r\n", u"B", u"k", u"v",
                 u"[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        EditCase{"StartsAnEmptyDocument", u"", u"B", u"k", u"v", u"[B]\r\nk=v\r\n"},
        EditCase{"WritesAnEmptyValue", u"[A]\r\nk=v\r\n", u"A", u"k", u"", u"[A]\r\nk=\r\n"}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST(IniFile, AValueWithLineBreaksStaysOnOneLine) {
  IniFile ini;
  ini.SetValue(u"A", u"k", u"one\r\n[Forged]\r\nx=1");
  const IniFile reread = IniFile::Parse(ini.Serialize());
  EXPECT_FALSE(reread.SectionExists(u"Forged"));
  EXPECT_EQ(reread.Value(u"A", u"k"), u"one  [Forged]  x=1");
}

TEST(IniFile, SerializeThenParseGivesTheSameValues) {
  const std::u16string values[] = {u"a=b", u"[x]", u";c", u"\u00E9\u4E2D\U0001F600", u"$FF", u"C:\\Texts\\", u""};
  const auto sectionOf = [](std::size_t i) { return i % 2 ? u"Kelp" : u"New"; };
  const auto keyOf = [](std::size_t i) { return u"Key" + std::u16string(1, static_cast<char16_t>(u'0' + i)); };
  IniFile ini = IniFile::Parse(kHandEdited);
  for (std::size_t i = 0; i < std::size(values); ++i) ini.SetValue(sectionOf(i), keyOf(i), values[i]);
  const IniFile reread = IniFile::Parse(ini.Serialize());
  for (std::size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(reread.Value(sectionOf(i), keyOf(i)), values[i]);
  EXPECT_EQ(reread.Serialize(), ini.Serialize());
}

// Writing many keys at once must give the file that writing them one by one gives.
TEST(IniFile, SetValuesIsSetValueForEachPairInTurn) {
  const std::u16string_view documents[] = {
      u"",
      kHandEdited,
      u"[A]\r\nx=1\r\n\r\n\r\n[B]\r\ny=2\r\n[a]\r\nK=old\r\nk=older\r\n",
      u"[A]\r\n; only a note\r\n",
      u"text before\r\n[Other]\r\nk=1",
  };
  const std::vector<IniFile::KeyValue> pairs = {
      {u"k", u"one"}, {u"new", u" padded "}, {u"x", u"two\r\nlines"}, {u"NEW", u"again"}, {u"k", u""}, {u"z", u"last"},
  };
  for (const std::u16string_view section : {u"A", u"Size", u"Missing"}) {
    for (const std::u16string_view document : documents) {
      IniFile batched = IniFile::Parse(document);
      batched.SetValues(section, pairs);
      IniFile oneByOne = IniFile::Parse(document);
      for (const IniFile::KeyValue& pair : pairs) oneByOne.SetValue(section, pair.key, pair.value);
      EXPECT_EQ(batched.Serialize(), oneByOne.Serialize()) << "section " << std::string(section.begin(), section.end());
    }
  }
}

TEST(IniFile, ASectionExistsOnlyWhileItHoldsAKey) {
  const IniFile ini = IniFile::Parse(u"[Empty]\r\n[Notes]\r\n; only a comment\r\nno pair\r\n[Full]\r\nCount=0\r\n");
  EXPECT_FALSE(ini.SectionExists(u"Empty"));
  EXPECT_FALSE(ini.SectionExists(u"Notes"));
  EXPECT_FALSE(ini.SectionExists(u"Missing"));
  EXPECT_TRUE(ini.SectionExists(u"full"));
}

TEST(IniFile, ErasesEverySectionOfTheNameWithItsLines) {
  IniFile ini = IniFile::Parse(u"top\r\n[A]\r\nk=1\r\n\r\n[R]\r\nCount=2\r\n; c\r\n\r\n[B]\r\nm=2\r\n[r]\r\nFile0=x\r\n");
  ini.EraseSection(u"R");
  EXPECT_EQ(ini.Serialize(), u"top\r\n[A]\r\nk=1\r\n\r\n[B]\r\nm=2\r\n");
  ini.EraseSection(u"Missing");
  EXPECT_EQ(ini.Serialize(), u"top\r\n[A]\r\nk=1\r\n\r\n[B]\r\nm=2\r\n");
}

struct IntegerCase {
  std::u16string_view text;
  std::optional<int> value;
};

class IniInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(IniInteger, ParsesDecimalAndHexadecimalWithinTheRangeOfInt) {
  EXPECT_EQ(ParseIniInteger(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IniInteger,
    testing::Values(IntegerCase{u"0", 0}, IntegerCase{u"-5", -5}, IntegerCase{u"+7", 7}, IntegerCase{u"0012", 12},
                    IntegerCase{u"$FF0000", 0xFF0000}, IntegerCase{u"0xFF0000", 0xFF0000},
                    IntegerCase{u"0Xff", 255}, IntegerCase{u"-$10", -16}, IntegerCase{u"2147483647", 2147483647},
                    IntegerCase{u"-2147483648", -2147483647 - 1}, IntegerCase{u"$7FFFFFFF", 2147483647},
                    IntegerCase{u"2147483648", std::nullopt}, IntegerCase{u"-2147483649", std::nullopt},
                    IntegerCase{u"$80000000", std::nullopt}, IntegerCase{u"99999999999999999999999", std::nullopt},
                    IntegerCase{u"00000000000000000000001", 1}, IntegerCase{u"abc", std::nullopt},
                    IntegerCase{u"", std::nullopt}, IntegerCase{u"-", std::nullopt}, IntegerCase{u"$", std::nullopt},
                    IntegerCase{u"0x", std::nullopt}, IntegerCase{u"12abc", std::nullopt},
                    IntegerCase{u"1.5", std::nullopt}, IntegerCase{u"--5", std::nullopt},
                    IntegerCase{u"0x-5", std::nullopt}, IntegerCase{u"$FG", std::nullopt},
                    IntegerCase{u"1 2", std::nullopt}));

TEST(IniFile, ReadsTypedValuesWithTheirDefaults) {
  const IniFile ini = IniFile::Parse(
      u"[M]\r\nColor=0xFF0000\r\nWidth=abc\r\nDepth=-5\r\nOn=2\r\nOff=0\r\nBad=yes\r\nEmpty=\r\nLong=" +
      std::u16string(3000, u'x') + u"\r\n");
  EXPECT_EQ(ini.ReadInteger(u"M", u"Color", 0), 0xFF0000);
  EXPECT_EQ(ini.ReadInteger(u"M", u"Width", 500), 500);
  EXPECT_EQ(ini.ReadInteger(u"M", u"Depth", 10), -5);
  EXPECT_EQ(ini.ReadInteger(u"M", u"Missing", 8), 8);
  EXPECT_EQ(ini.ReadInteger(u"M", u"Empty", 8), 8);
  EXPECT_TRUE(ini.ReadBool(u"M", u"On", false));
  EXPECT_FALSE(ini.ReadBool(u"M", u"Off", true));
  EXPECT_TRUE(ini.ReadBool(u"M", u"Bad", true));
  EXPECT_FALSE(ini.ReadBool(u"M", u"Missing", false));
  EXPECT_EQ(ini.ReadString(u"M", u"Long", u"").size(), kIniStringLimit);
  EXPECT_EQ(ini.ReadString(u"M", u"Empty", u"default"), u"");
  EXPECT_EQ(ini.ReadString(u"M", u"Missing", u"default"), u"default");
}

TEST(IniFile, ReadsSeveralKeysInOnePassAsReadStringReadsEachOne) {
  const IniFile ini = IniFile::Parse(u"k=before\r\n[A]\r\nK= 1 \r\nk=2\r\n; m=no\r\n[B]\r\nm=3\r\n[a]\r\nm=4\r\nLong=" +
                                     std::u16string(3000, u'x') + u"\r\nEmpty=\r\n");
  const std::vector<std::u16string> keys{u"k", u"m", u"missing", u"LONG", u"empty", u"k"};
  const auto values = ini.ReadStrings(u"A", keys);
  ASSERT_EQ(values.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    const std::optional<std::u16string> single =
        ini.Value(u"A", keys[i]) ? std::optional(ini.ReadString(u"A", keys[i], u"")) : std::nullopt;
    EXPECT_EQ(values[i], single);
  }
  EXPECT_EQ(values[0], u"1");
  EXPECT_EQ(values[1], u"4");
  EXPECT_EQ(values[2], std::nullopt);
  EXPECT_EQ(values[3]->size(), kIniStringLimit);
  EXPECT_EQ(values[4], u"");
  EXPECT_EQ(values[5], u"1");
  EXPECT_TRUE(ini.ReadStrings(u"A", {}).empty());
  EXPECT_EQ(ini.ReadStrings(u"C", keys), std::vector<std::optional<std::u16string>>(keys.size()));
}

TEST(IniFile, WritesIntegersInDecimalAndBooleansAsOneAndZero) {
  IniFile ini;
  ini.WriteInteger(u"M", u"Neg", -2147483647 - 1);
  ini.WriteInteger(u"M", u"Color", 0xF0F0F0);
  ini.WriteBool(u"M", u"On", true);
  ini.WriteBool(u"M", u"Off", false);
  EXPECT_EQ(ini.Serialize(), u"[M]\r\nNeg=-2147483648\r\nColor=15790320\r\nOn=1\r\nOff=0\r\n");
}

}  // namespace
}  // namespace kelp
