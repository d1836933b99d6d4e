/*
 * Checks the way of the settings from the text of an INI file into a Settings value and back.
 * Reading falls back to a default key by key, so a damaged or older file loses only what cannot be
 * read. Writing is tried on an empty file, which shows the full layout, and over an existing one,
 * which shows what is left in place. Many tests join the two and compare the value read again with
 * the one written; the version is set apart there, because writing puts in the current one.
 */
#include "core/settings/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelp {
namespace {

// Stands in for the font keys a file lacks. The fields after the name are the character set,
// colour, size and style.
const FontSettings kEditorFont{u"Courier New", 1, 0, 10, 0};

// Gives no screen scale, so a missing window size comes out as the plain 500 by 400.
Settings Read(std::u16string_view fileText) {
  return ReadSettings(IniFile::Parse(fileText), u"Kelp", kEditorFont);
}

// Starts from an empty file, so the text holds just what WriteSettings puts there, in its own
// order. The last argument asks for the window placement to be written too.
std::u16string WriteFresh(const Settings& s) {
  IniFile ini;
  WriteSettings(ini, u"Kelp", s, true);
  return ini.Serialize();
}

// Only the font is set in the expected value, so reading an empty file must agree with the initial
// values of Settings in all other fields. The version stays empty after reading, yet the written
// file carries the current one. No RecentFiles section appears, because remembering them is off by
// default.
TEST(Settings, FirstRunTakesEveryDefaultAndWritesEveryKeyInOrder) {
  const Settings s = Read(u"");
  Settings expected;
  expected.font = kEditorFont;
  EXPECT_EQ(s, expected);
  EXPECT_TRUE(s.version.empty());

  EXPECT_EQ(WriteFresh(s),
            u"[Kelp]\r\nVersion=043000\r\n"
            u"\r\n[Positions]\r\nMainX=100\r\nMainY=100\r\n"
            u"\r\n[Size]\r\nMainW=500\r\nMainH=400\r\n"
            u"\r\n[Miscellaneous]\r\nOntop=0\r\nWraptext=0\r\nAutoCopy=1\r\nMultiClipboard=1\r\nMultiClpDepth=10\r\n"
            u"MemoColor=15790320\r\nMemoCustColors=ColorA=F0F0F0|ColorB=E4E4DE|ColorC=E3DFE0|\r\n"
            u"UseTab=1\r\nUseSpc=0\r\nTabLength=8\r\nStandardEditControl=" +
                std::u16string(kStandardEditControlByDefault ? u"1" : u"0") + u"\r\nRecoverUnsaved=1\r\n"
            u"\r\n[Font]\r\nName=Courier New\r\nCharSet=1\r\nColor=0\r\nSize=10\r\nStyle=0\r\n"
            u"\r\n[Print]\r\nMarginLeft=2000\r\nMarginTop=2000\r\nMarginRight=2000\r\nMarginBottom=2000\r\n"
            u"\r\n[Folders]\r\nRememberLast=0\r\nLastOpen=\r\nLastSave=\r\n");
}

// The option is on when its key is missing or unreadable; here only a stored 0 turns it off.
TEST(Settings, CopiesOfUnsavedTextAreKeptUnlessTurnedOff) {
  EXPECT_TRUE(Read(u"[Miscellaneous]\r\nOntop=1\r\n").recoverUnsaved);
  EXPECT_FALSE(Read(u"[Miscellaneous]\r\nRecoverUnsaved=0\r\n").recoverUnsaved);
  EXPECT_TRUE(Read(u"[Miscellaneous]\r\nRecoverUnsaved=x\r\n").recoverUnsaved);
  Settings off;
  off.recoverUnsaved = false;
  EXPECT_NE(WriteFresh(off).find(u"RecoverUnsaved=0\r\n"), std::u16string::npos);
}

// A missing size is scaled by dpi / 96: at 120 the width is 500 * 120 / 96 = 625 and the height
// 500. Width and height are judged apart, so in the last row the stored 640 stays while the
// missing height becomes 400 * 144 / 96 = 600.
TEST(Settings, TheDefaultSizeIsTheDesignsAtTheScreensScaleAndAStoredSizeStaysAsStored) {
  struct Case {
    std::u16string_view file;
    int dpi, width, height;
  };
  const Case cases[] = {
      {u"", 96, 500, 400},
      {u"", 120, 625, 500},
      {u"", 144, 750, 600},
      {u"", 192, 1000, 800},
      {u"[Size]\r\nMainW=640\r\nMainH=480\r\n", 144, 640, 480},  // pixels of the window as it was
      {u"[Size]\r\nMainW=640\r\n", 144, 640, 600},
  };
  for (const Case& c : cases) {
    const Settings s = ReadSettings(IniFile::Parse(c.file), u"Kelp", kEditorFont, c.dpi);
    EXPECT_EQ(s.mainW, c.width) << c.dpi;
    EXPECT_EQ(s.mainH, c.height) << c.dpi;
  }
}

// One file with many things to get over: a section name in other letter case, a width that is no
// number, hexadecimal values, missing font and margin keys, keys and a section that are not known,
// and a recent file beyond the count.
constexpr std::u16string_view kOlderFile =
    u"[KELP]\r\nVersion=042000\r\nInstalled=yes\r\n"
    u"[Positions]\r\nMainX=-20\r\nMainY=30\r\n"
    u"[Size]\r\nMainW=abc\r\nMainH=$258\r\n"
    u"[Miscellaneous]\r\nOntop=1\r\nWraptext=1\r\nAutoCopy=0\r\nMultiClipboard=0\r\nMultiClpDepth=25\r\n"
    u"MemoColor=0xFF0000\r\nMemoCustColors=ColorA=FFFFFF|\r\nUseTab=0\r\nUseSpc=1\r\nTabLength=4\r\nObsolete=1\r\n"
    u"[Font]\r\nName=Consolas\r\nStyle=3\r\n"
    u"[Print]\r\nMarginLeft=1000\r\n"
    u"[Folders]\r\nRememberLast=1\r\nLastOpen=C:\\Texts\\\r\n"
    u"[Toolbar]\r\nLarge=1\r\n"
    u"[RecentFiles]\r\nCount=2\r\nFile0=C:\\a.txt\r\nFile1=C:\\b.txt\r\nFile7=C:\\old.txt\r\n";

// The width abc falls back to 500, while $258 is read as 2 * 256 + 5 * 16 + 8 = 600. The font
// mixes both sources: name and style come from the file, the rest from kEditorFont. File7 is not
// read, as Count is 2.
TEST(Settings, ReadsEachKeyByItsTypeAndKeepsTheDefaultOfWhatItCannotRead) {
  const Settings s = Read(kOlderFile);
  EXPECT_EQ(s.version, u"042000");
  EXPECT_EQ(s.mainX, -20);
  EXPECT_EQ(s.mainY, 30);
  EXPECT_EQ(s.mainW, 500);
  EXPECT_EQ(s.mainH, 600);
  EXPECT_TRUE(s.onTop);
  EXPECT_TRUE(s.wrapText);
  EXPECT_FALSE(s.autoCopy);
  EXPECT_FALSE(s.multiClipboard);
  EXPECT_EQ(s.multiClpDepth, 25);
  EXPECT_EQ(s.memoColor, 0xFF0000);
  EXPECT_EQ(s.memoCustColors, u"ColorA=FFFFFF|");
  EXPECT_FALSE(s.useTab);
  EXPECT_TRUE(s.useSpc);
  EXPECT_EQ(s.tabLength, 4);
  EXPECT_EQ(s.font, (FontSettings{u"Consolas", 1, 0, 10, 3}));
  EXPECT_EQ(s.marginLeft, 1000);
  EXPECT_EQ(s.marginTop, 2000);
  EXPECT_TRUE(s.rememberLast);
  EXPECT_EQ(s.lastOpen, u"C:\\Texts\\");
  EXPECT_EQ(s.lastSave, u"");
  EXPECT_TRUE(s.rememberRecentFiles);
  EXPECT_EQ(s.recentFiles, (std::vector<std::u16string>{u"C:\\a.txt", u"C:\\b.txt"}));
}

// The label becomes part of the test's name, so it may hold only letters, digits and underscores
// and must not repeat. The stored text is a string rather than a view because it is joined with +
// into the file text.
struct BoundedNumberCase {
  const char* label;
  std::u16string stored;
  int tabLength;
  int multiClpDepth;
};

class SettingsBoundedNumbers : public ::testing::TestWithParam<BoundedNumberCase> {};

// The same text goes into both keys, so one row shows both limits: 65 is too much for the tab
// length, which reads as 8, but fine for the depth.
TEST_P(SettingsBoundedNumbers, ReadOutsideTheirRangeAsTheDefault) {
  const Settings s = Read(u"[Miscellaneous]\r\nTabLength=" + GetParam().stored + u"\r\nMultiClpDepth=" +
                          GetParam().stored + u"\r\n");
  EXPECT_EQ(s.tabLength, GetParam().tabLength);
  EXPECT_EQ(s.multiClpDepth, GetParam().multiClpDepth);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SettingsBoundedNumbers,
    ::testing::Values(BoundedNumberCase{"one", u"1", 1, 1}, BoundedNumberCase{"zero", u"0", 8, 10},
                      BoundedNumberCase{"negative", u"-4", 8, 10}, BoundedNumberCase{"tab_limit", u"64", 64, 64},
                      BoundedNumberCase{"past_tab_limit", u"65", 8, 65},
                      BoundedNumberCase{"depth_limit", u"100", 8, 100},
                      BoundedNumberCase{"past_depth_limit", u"101", 8, 10},
                      BoundedNumberCase{"int_max", u"2147483647", 8, 10},
                      BoundedNumberCase{"hexadecimal", u"$20", 32, 32}),
    [](const auto& info) { return std::string(info.param.label); });

// The new file is built from the Settings value alone, so anything that value has no field for is
// gone.
TEST(Settings, RewritingAnOlderFileKeepsItsValuesAndDropsUnknownKeys) {
  const Settings old = Read(kOlderFile);
  const std::u16string rewritten = WriteFresh(old);
  const IniFile ini = IniFile::Parse(rewritten);

  Settings reread = ReadSettings(ini, u"Kelp", kEditorFont);
  EXPECT_EQ(reread.version, kSettingsVersion);
  // The rewritten file has the current version instead of 042000. With that one difference evened
  // out, the rest must be equal.
  reread.version = old.version;
  EXPECT_EQ(reread, old);

  EXPECT_FALSE(ini.Value(u"Kelp", u"Installed"));
  EXPECT_FALSE(ini.Value(u"Miscellaneous", u"Obsolete"));
  EXPECT_FALSE(ini.SectionExists(u"Toolbar"));
  EXPECT_FALSE(ini.Value(u"RecentFiles", u"File7"));
  // Values are written in their plain form: the default in place of abc, and 0xFF0000 as decimal
  // 16711680.
  EXPECT_EQ(ini.Value(u"Size", u"MainW"), u"500");
  EXPECT_EQ(ini.Value(u"Miscellaneous", u"MemoColor"), u"16711680");
}

struct RecentFilesCase {
  const char* name;
  std::u16string_view section;
  bool remembered;
  std::vector<std::u16string> files;
};

class SettingsRecentFiles : public testing::TestWithParam<RecentFilesCase> {};

// Whether the files are remembered and which ones are listed are separate answers: a count of 0 or
// an unreadable one gives an empty list with the option still on.
TEST_P(SettingsRecentFiles, ReadsTheSectionsPresenceAndItsEntriesUpToTheFirstGap) {
  const Settings s = Read(GetParam().section);
  EXPECT_EQ(s.rememberRecentFiles, GetParam().remembered);
  EXPECT_EQ(s.recentFiles, GetParam().files);
}

// Entries are looked up by name from File0 up to the smallest of the count, ten and the first
// missing number. With Count=3, File0 and File2, the list ends after File0. Their order in the
// file does not matter, letter case is ignored, the first of two equal keys wins, and sections of
// the same name are read as one. File01 is not File1. A section that holds only a comment counts
// as not remembered.
INSTANTIATE_TEST_SUITE_P(
    Sections, SettingsRecentFiles,
    testing::Values(
        RecentFilesCase{"GapAtEntryOne", u"[RecentFiles]\r\nCount=3\r\nFile0=a\r\nFile2=c\r\n", true, {u"a"}},
        RecentFilesCase{"CountZeroKeepsTheOption", u"[RecentFiles]\r\nCount=0\r\n", true, {}},
        RecentFilesCase{"EmptySectionIsUnchecked", u"[RecentFiles]\r\n; none\r\n", false, {}},
        RecentFilesCase{"NoSection", u"[Folders]\r\nRememberLast=1\r\n", false, {}},
        RecentFilesCase{"CountBelowTheEntries", u"[RecentFiles]\r\nCount=1\r\nFile0=a\r\nFile1=b\r\n", true, {u"a"}},
        RecentFilesCase{"UnreadableCount", u"[RecentFiles]\r\nCount=two\r\nFile0=a\r\n", true, {}},
        RecentFilesCase{"HugeCountStopsAtTheEnd", u"[RecentFiles]\r\nCount=2147483647\r\nFile0=a\r\nFile1=b\r\n",
                        true, {u"a", u"b"}},
        RecentFilesCase{"CountAboveTheKeptTenReadsTen",
                        u"[RecentFiles]\r\nCount=12\r\nFile0=a\r\nFile1=b\r\nFile2=c\r\nFile3=d\r\nFile4=e\r\n"
                        u"File5=f\r\nFile6=g\r\nFile7=h\r\nFile8=i\r\nFile9=j\r\nFile10=k\r\nFile11=l\r\n",
                        true, {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"}},
        RecentFilesCase{"NegativeCount", u"[RecentFiles]\r\nCount=-3\r\nFile0=a\r\n", true, {}},
        RecentFilesCase{"EntriesInAnyOrder", u"[RecentFiles]\r\nFile2=c\r\nFile0=a\r\nCount=3\r\nFile1=b\r\n", true,
                        {u"a", u"b", u"c"}},
        RecentFilesCase{"FirstOfADuplicateKeyWins", u"[RecentFiles]\r\nCount=2\r\nFile0=a\r\nFILE0=x\r\nfile1=b\r\n",
                        true, {u"a", u"b"}},
        RecentFilesCase{"LeadingZeroIsAnotherKey", u"[RecentFiles]\r\nCount=2\r\nFile0=a\r\nFile01=b\r\n", true,
                        {u"a"}},
        RecentFilesCase{"EntriesAcrossSectionsOfTheName",
                        u"[RecentFiles]\r\nCount=2\r\nFile0=a\r\n[Font]\r\nFile1=no\r\n[recentfiles]\r\nFile1=b\r\n",
                        true, {u"a", u"b"}},
        RecentFilesCase{"EntryValuesTrimmed", u"[RecentFiles]\r\nCount=1\r\n  File0 =  C:\\a b.txt  \r\n", true,
                        {u"C:\\a b.txt"}}),
    [](const testing::TestParamInfo<RecentFilesCase>& info) { return info.param.name; });

// A very long section must give the same ten entries as a short one, with neither the count nor
// the number of keys getting in the way.
TEST(SettingsRecentFilesPlanted, ThirtyTwoThousandEntriesGiveTheFirstTen) {
  std::u16string text = u"[RecentFiles]\r\nCount=32000\r\n";
  std::vector<std::u16string> firstTen;
  for (int i = 0; i < 32000; ++i) {
    const std::string line = "File" + std::to_string(i) + "=C:\\f" + std::to_string(i) + ".txt";
    text.append(line.begin(), line.end());
    text += u"\r\n";
    // The expected path is what follows the equals sign; the cast is there because iterator
    // offsets are signed.
    if (i < 10) firstTen.emplace_back(line.begin() + static_cast<std::ptrdiff_t>(line.find('=') + 1), line.end());
  }
  const Settings s = Read(text);
  EXPECT_TRUE(s.rememberRecentFiles);
  EXPECT_EQ(s.recentFiles, firstTen);
}

// The file text holds a comment, a stored placement and three recent files ahead of another
// section, so that a write over it shows what stays, what changes and what moves. The settings are
// read from ini, so ini has to be declared first: members are initialised in the order of their
// declaration.
class SettingsWriteOver : public testing::Test {
 protected:
  IniFile ini = IniFile::Parse(
      u"; my settings\r\n[Kelp]\r\nVersion=043000\r\n[Positions]\r\nMainX=7\r\nMainY=8\r\n[Size]\r\nMainW=900\r\n"
      u"MainH=700\r\n[RecentFiles]\r\nCount=3\r\nFile0=a\r\nFile1=b\r\nFile2=c\r\n[Folders]\r\nLastOpen=D:\\\r\n");
  Settings s = ReadSettings(ini, u"Kelp", kEditorFont);
};

TEST_F(SettingsWriteOver, LeavesThePlacementAsTheFileHadItWhenAskedTo) {
  // None of the stored numbers is 1, so a placement written by mistake would show.
  s.mainX = s.mainY = s.mainW = s.mainH = 1;
  WriteSettings(ini, u"Kelp", s, false);
  const Settings reread = ReadSettings(ini, u"Kelp", kEditorFont);
  EXPECT_EQ(reread.mainX, 7);
  EXPECT_EQ(reread.mainY, 8);
  EXPECT_EQ(reread.mainW, 900);
  EXPECT_EQ(reread.mainH, 700);

  WriteSettings(ini, u"Kelp", s, true);
  EXPECT_EQ(ReadSettings(ini, u"Kelp", kEditorFont).mainH, 1);
  // Writing over a file changes values where they stand: the leading comment and the order of the
  // sections survive.
  EXPECT_TRUE(ini.Serialize().starts_with(
      u"; my settings\r\n[Kelp]\r\nVersion=043000\r\n[Positions]\r\nMainX=1\r\nMainY=1\r\n[Size]\r\nMainW=1\r\n"));
}

// The section is dropped and built again at the end of the file, behind Folders, which it used to
// precede. Without that, File1 and File2 of the longer list would be left behind.
TEST_F(SettingsWriteOver, WritesTheRecentFilesAnewOnlyWhileRemembered) {
  s.recentFiles = {u"x"};
  WriteSettings(ini, u"Kelp", s, true);
  EXPECT_TRUE(ini.Serialize().ends_with(u"\r\n[RecentFiles]\r\nCount=1\r\nFile0=x\r\n"));
  EXPECT_FALSE(ini.Value(u"RecentFiles", u"File1"));

  // An empty list still writes Count=0, since that key is what tells the next read that the option
  // is on.
  s.recentFiles.clear();
  WriteSettings(ini, u"Kelp", s, true);
  EXPECT_TRUE(ini.Serialize().ends_with(u"\r\n[RecentFiles]\r\nCount=0\r\n"));
  EXPECT_TRUE(ReadSettings(ini, u"Kelp", kEditorFont).rememberRecentFiles);

  // Turning the option off removes the whole section, as its absence is how the file says so.
  s.rememberRecentFiles = false;
  WriteSettings(ini, u"Kelp", s, true);
  EXPECT_EQ(ini.Serialize().find(u"RecentFiles"), std::u16string::npos);
}

// The colours lie just above the smallest int, so the sign has to survive being written in decimal
// and read again. The names bring in Japanese and German letters, a network path and a blank.
TEST(Settings, KeepsNegativeSystemColoursAndNonAsciiText) {
  Settings s;
  s.memoColor = -2147483643;
  s.font = {u"MS \u30B4\u30B7\u30C3\u30AF", 128, -2147483640, 9, 15};
  s.rememberRecentFiles = true;
  s.recentFiles = {u"C:\\\u00DCbung.txt", u"\\\\server\\share\\a b.txt"};
  Settings reread = ReadSettings(IniFile::Parse(WriteFresh(s)), u"Kelp", kEditorFont);
  EXPECT_EQ(reread.version, kSettingsVersion);
  // The version in s was never set, so the one gained by writing is cleared before comparing.
  reread.version.clear();
  EXPECT_EQ(reread, s);
}

// Only the last extension is replaced, so My.Kelp.App keeps its inner dot and gives my.kelp.ini.
TEST(Settings, NamesItsFileAfterTheProgramInLowerCase) {
  EXPECT_EQ(SettingsFileName(u"Kelp"), u"kelp.ini");
  EXPECT_EQ(SettingsFileName(u"KELP.EXE"), u"kelp.ini");
  EXPECT_EQ(SettingsFileName(u"My.Kelp.App"), u"my.kelp.ini");
}

}  // namespace
}  // namespace kelp
