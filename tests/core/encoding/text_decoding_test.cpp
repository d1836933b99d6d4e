/*
 * Checks how file bytes become editor text, either by the detected signature or by an encoding the
 * user forces. The fixture detects the signature first and hands it to DecodeDetected or
 * DecodeForced; a forced encoding that contradicts it is refused. Tables compare the whole result,
 * that is outcome, format, text and what was cut off, and separate groups cover UTF-8 validity,
 * raw UTF-32 reading and how ANSI bytes are split for the code page. A final random test checks
 * the rules that hold for any input.
 */
#include "core/encoding/text_decoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/encoding/file_signature.h"
#include "core/encoding/line_breaks.h"

namespace kelp {

// Found by argument-dependent lookup, so it cannot live in the unnamed namespace.
void PrintTo(const DecodedText& decoded, std::ostream* os) {
  *os << "outcome " << static_cast<int>(decoded.outcome) << ", encoding "
      << (decoded.format.encoding ? static_cast<int>(*decoded.format.encoding) : -1) << ", bom "
      << decoded.format.withBom << ", break "
      << (decoded.format.lineBreak ? static_cast<int>(*decoded.format.lineBreak) : -1) << ", "
      << testing::PrintToString(decoded.editorText) << ", cut " << static_cast<int>(decoded.cut);
}

namespace {

using namespace std::string_literals;

constexpr auto kWindows = LineBreakStyle::Windows;
constexpr auto kUnix = LineBreakStyle::Unix;
constexpr auto kMacintosh = LineBreakStyle::Macintosh;

// Unlike the encoding, the line break is no optional here: decoding reports a style for every
// file, even one it refuses.
DocumentFormat Format(std::optional<TextEncoding> encoding, bool withBom, LineBreakStyle lineBreak) {
  return {encoding, withBom, lineBreak};
}

// A refused or unsupported file: nothing read, no encoding, the detected breaks.
DocumentFormat Unread(LineBreakStyle lineBreak) { return Format(std::nullopt, false, lineBreak); }

// Both helpers run the real signature detection, so the rows depend on it as well as on the
// decoder.
class TextDecodingTest : public testing::Test {
 protected:
  DecodedText Detected(const std::string& bytes) const {
    return DecodeDetected(bytes, DetectFileSignature(bytes), ansi_);
  }
  // The signature of the bytes still counts when an encoding is forced: it decides whether the
  // load is refused and whether there is a BOM to skip.
  DecodedText Forced(const std::string& bytes, TextEncoding forced) const {
    return DecodeForced(bytes, DetectFileSignature(bytes), forced, ansi_);
  }

  // Decodes whatever is read as TextEncoding::Ascii; bytes from 0x80 up are characters there, such
  // as 0x80 for U+20AC.
  Windows1252CodePage ansi_;
};

// The expected value is a whole DecodedText, so a row fixes the outcome, format, text and cut at
// once.
struct DetectedCase {
  std::string bytes;
  DecodedText expected;
};

// Combines the fixture's helpers with the parameter interface; TestWithParam would bring in a
// second testing::Test base.
class DecodeDetectedTest : public TextDecodingTest, public testing::WithParamInterface<DetectedCase> {};

TEST_P(DecodeDetectedTest, ReadsTheFileAsItsSignatureSays) {
  EXPECT_EQ(Detected(GetParam().bytes), GetParam().expected) << testing::PrintToString(GetParam().bytes);
}

constexpr auto kLoaded = LoadOutcome::Loaded;

// The format holds the style found in the file, while the text has CR LF whatever that was: "ab\n"
// gives Unix and "ab\r\n". Loading adds no final break, so "ab" stays "ab". Rows that name no cut
// expect TextCut::Whole. For UTF-32BE nothing is read, yet the line break is still reported.
INSTANTIATE_TEST_SUITE_P(
    Signatures, DecodeDetectedTest,
    testing::Values(
        DetectedCase{"\xEF\xBB\xBF"
                     "a\r\n"s,
                     {kLoaded, Format(TextEncoding::Utf8, true, kWindows), u"a\r\n"}},
        DetectedCase{"\xFF\xFE\0\0a\0\0\0\n\0\0\0"s,
                     {kLoaded, Format(TextEncoding::Utf32Le, true, kUnix), u"a\r\n"}},
        DetectedCase{"\xFF\xFE\x0A\0a\0"s, {kLoaded, Format(TextEncoding::Utf16Le, true, kUnix), u"\r\na"}},
        DetectedCase{"\xFE\xFF\0a\0\r\0\n"s, {kLoaded, Format(TextEncoding::Utf16Be, true, kWindows), u"a\r\n"}},
        DetectedCase{"a\0b\0"s, {kLoaded, Format(TextEncoding::Utf16Le, false, kWindows), u"ab"}},
        DetectedCase{"\0a\0b\0\r"s, {kLoaded, Format(TextEncoding::Utf16Be, false, kMacintosh), u"ab\r\n"}},
        DetectedCase{"a\0\0\0"s, {kLoaded, Format(TextEncoding::Utf32Le, false, kWindows), u"a"}},
        DetectedCase{"ab\r\n"s, {kLoaded, Format(TextEncoding::Ascii, false, kWindows), u"ab\r\n"}},
        DetectedCase{"ab\n"s, {kLoaded, Format(TextEncoding::Ascii, false, kUnix), u"ab\r\n"}},
        DetectedCase{"ab\r"s, {kLoaded, Format(TextEncoding::Ascii, false, kMacintosh), u"ab\r\n"}},
        DetectedCase{"ab"s, {kLoaded, Format(TextEncoding::Ascii, false, kWindows), u"ab"}},
        DetectedCase{"a\r\nb\nc"s, {kLoaded, Format(TextEncoding::Ascii, false, kWindows), u"a\r\nb\r\nc"}},
        DetectedCase{"\x80\xE9"s, {kLoaded, Format(TextEncoding::Ascii, false, kWindows), u"\u20AC\u00E9"}},
        DetectedCase{"\0\0\xFE\xFF\0\0\0a\0\0\0\n"s, {LoadOutcome::Utf32BeNotSupported, Unread(kUnix), u""}},
        DetectedCase{"\0\0\0a"s, {LoadOutcome::Utf32BeNotSupported, Unread(kWindows), u""}}));

// After the BOM in FF FE 61 one byte is left, too short for a UTF-16 unit, so the text is empty
// and the cut is OddByteDropped. "a\0\0\0b\0\0\0c\0" has ten bytes: two full groups and two bytes
// that are dropped. In the NotUtf8 row the LF follows the bad byte and still gives Unix, because
// breaks are detected from the bytes and not from the decoded text.
INSTANTIATE_TEST_SUITE_P(
    BadAndShortInput, DecodeDetectedTest,
    testing::Values(
        DetectedCase{""s, {kLoaded, Format(TextEncoding::Ascii, false, kWindows), u""}},
        DetectedCase{"a"s, {kLoaded, Format(TextEncoding::Ascii, false, kWindows), u"a"}},
        DetectedCase{"\xFF\xFE"s, {kLoaded, Format(TextEncoding::Utf16Le, true, kWindows), u""}},
        DetectedCase{"\xFF\xFE"
                     "a"s,
                     {kLoaded, Format(TextEncoding::Utf16Le, true, kWindows), u"", TextCut::OddByteDropped}},
        DetectedCase{"\xEF\xBB\xBF"s, {kLoaded, Format(TextEncoding::Utf8, true, kWindows), u""}},
        // A trailing odd byte is dropped; a trailing partial group too.
        DetectedCase{"a\0b\0c"s,
                     {kLoaded, Format(TextEncoding::Utf16Le, false, kWindows), u"ab", TextCut::OddByteDropped}},
        DetectedCase{"a\0\0\0b\0\0\0c\0"s,
                     {kLoaded, Format(TextEncoding::Utf32Le, false, kWindows), u"ab", TextCut::PartialGroupDropped}},
        // The editor's text ends at a NUL.
        DetectedCase{"a\0b\0\0\0c\0"s,
                     {kLoaded, Format(TextEncoding::Utf16Le, false, kWindows), u"ab", TextCut::AtNul}},
        DetectedCase{"ab\0cd\r\n"s, {kLoaded, Format(TextEncoding::Ascii, false, kWindows), u"ab", TextCut::AtNul}},
        // Lone surrogates pass through UTF-16.
        DetectedCase{"\xFF\xFE\x00\xD8"
                     "a\0"s,
                     {kLoaded, Format(TextEncoding::Utf16Le, true, kWindows), u"\xD800"
                                                                              u"a"}},
        // Invalid UTF-8 after a UTF-8 BOM reads nothing and says so.
        DetectedCase{"\xEF\xBB\xBF"
                     "a\xFF\n"s,
                     {LoadOutcome::NotUtf8, Unread(kUnix), u""}}));

// Astral characters arrive as surrogate pairs, and the text after them stays.
INSTANTIATE_TEST_SUITE_P(
    SurrogatePairs, DecodeDetectedTest,
    testing::Values(DetectedCase{"\xFF\xFE\0\0\x00\xF6\x01\x00"
                                 "b\0\0\0"s,
                                 {kLoaded, Format(TextEncoding::Utf32Le, true, kWindows), u"\U0001F600b"}},
                    DetectedCase{"\xEF\xBB\xBF\xF0\x9F\x98\x80"
                                 "b"s,
                                 {kLoaded, Format(TextEncoding::Utf8, true, kWindows), u"\U0001F600b"}},
                    DetectedCase{"\xFE\xFF\xD8\x3D\xDE\x00\0b"s,
                                 {kLoaded, Format(TextEncoding::Utf16Be, true, kWindows), u"\U0001F600b"}}));

// The bytes carry their own signature, so a row shows how it agrees or clashes with the forced
// encoding.
struct ForcedCase {
  std::string bytes;
  TextEncoding forced;
  DecodedText expected;
};

// Separate from DecodeDetectedTest because its rows also need the forced encoding.
class DecodeForcedTest : public TextDecodingTest, public testing::WithParamInterface<ForcedCase> {};

TEST_P(DecodeForcedTest, ReadsOnlyWhatTheSignatureAllows) {
  EXPECT_EQ(Forced(GetParam().bytes, GetParam().forced), GetParam().expected)
      << testing::PrintToString(GetParam().bytes);
}

// Refused means that the signature contradicts the forced encoding. NotUtf8 is different: there
// the decoding was tried and the bytes failed.
constexpr auto kRefused = LoadOutcome::Refused;

// "a\0b\0\n\0" has no BOM and would be valid UTF-8, but its NULs make it look like UTF-16LE, and
// that guess is enough to refuse it. In the E9 row nothing speaks against UTF-8 beforehand; it
// fails because E9 opens a sequence and a CR follows.
INSTANTIATE_TEST_SUITE_P(
    Utf8, DecodeForcedTest,
    testing::Values(ForcedCase{"\xEF\xBB\xBF"
                               "a"s,
                               TextEncoding::Utf8,
                               {kLoaded, Format(TextEncoding::Utf8, true, kWindows), u"a"}},
                    ForcedCase{"ab\n"s, TextEncoding::Utf8, {kLoaded, Format(TextEncoding::Utf8, false, kUnix), u"ab\r\n"}},
                    ForcedCase{"ab\xE9\r"s, TextEncoding::Utf8, {LoadOutcome::NotUtf8, Unread(kMacintosh), u""}},
                    ForcedCase{"\xFF\xFE"
                               "a\0"s,
                               TextEncoding::Utf8,
                               {kRefused, Unread(kWindows), u""}},
                    ForcedCase{"a\0b\0\n\0"s, TextEncoding::Utf8, {kRefused, Unread(kUnix), u""}}));

// The bytes 61 62 read as 0x6261 in little endian and as 0x6162 in big endian. A matching guess is
// accepted, but withBom stays false, as only a real BOM sets it. FF FE 00 00 is refused for
// UTF-16LE although it begins with that BOM, since it is taken as the UTF-32LE one.
INSTANTIATE_TEST_SUITE_P(
    Utf16, DecodeForcedTest,
    testing::Values(
        ForcedCase{"ab"s, TextEncoding::Utf16Le, {kLoaded, Format(TextEncoding::Utf16Le, false, kWindows), u"\x6261"}},
        ForcedCase{"abc"s,
                   TextEncoding::Utf16Le,
                   {kLoaded, Format(TextEncoding::Utf16Le, false, kWindows), u"\x6261", TextCut::OddByteDropped}},
        ForcedCase{"a\0b\0"s, TextEncoding::Utf16Le, {kLoaded, Format(TextEncoding::Utf16Le, false, kWindows), u"ab"}},
        ForcedCase{"\xFF\xFE"
                   "a\0"s,
                   TextEncoding::Utf16Le,
                   {kLoaded, Format(TextEncoding::Utf16Le, true, kWindows), u"a"}},
        ForcedCase{"\xFE\xFF\0a"s, TextEncoding::Utf16Le, {kRefused, Unread(kWindows), u""}},
        ForcedCase{"\xFF\xFE\0\0"s, TextEncoding::Utf16Le, {kRefused, Unread(kWindows), u""}},
        ForcedCase{"ab"s, TextEncoding::Utf16Be, {kLoaded, Format(TextEncoding::Utf16Be, false, kWindows), u"\x6162"}},
        ForcedCase{"\0a\0b"s, TextEncoding::Utf16Be, {kLoaded, Format(TextEncoding::Utf16Be, false, kWindows), u"ab"}},
        ForcedCase{"\xFE\xFF\0a"s, TextEncoding::Utf16Be, {kLoaded, Format(TextEncoding::Utf16Be, true, kWindows), u"a"}},
        ForcedCase{"\xEF\xBB\xBF"
                   "ab"s,
                   TextEncoding::Utf16Be,
                   {kRefused, Unread(kWindows), u""}}));

// The group 61 62 01 00 is the value 0x00016261, one character above U+FFFF. Its single NUL in the
// fourth byte fits no guess, so the forced encoding is accepted. The ANSI encoding is refused in
// the same way as the others when the NULs suggest UTF-16.
INSTANTIATE_TEST_SUITE_P(
    Utf32AndAnsi, DecodeForcedTest,
    testing::Values(
        ForcedCase{"ab\x01\0"s,
                   TextEncoding::Utf32Le,
                   {kLoaded, Format(TextEncoding::Utf32Le, false, kWindows), u"\U00016261"}},
        ForcedCase{"\xFF\xFE\0\0"
                   "a\0\0\0"s,
                   TextEncoding::Utf32Le,
                   {kLoaded, Format(TextEncoding::Utf32Le, true, kWindows), u"a"}},
        ForcedCase{"a\0\0\0"s, TextEncoding::Utf32Le, {kLoaded, Format(TextEncoding::Utf32Le, false, kWindows), u"a"}},
        ForcedCase{"a\0b\0"s, TextEncoding::Utf32Le, {kRefused, Unread(kWindows), u""}},
        ForcedCase{"\0\0\xFE\xFF"s, TextEncoding::Utf32Le, {kRefused, Unread(kWindows), u""}},
        ForcedCase{"ab\xE9"s, TextEncoding::Ascii, {kLoaded, Format(TextEncoding::Ascii, false, kWindows), u"ab\u00E9"}},
        ForcedCase{"a\0b\0"s, TextEncoding::Ascii, {kRefused, Unread(kWindows), u""}}));

// What the editor's text leaves out of the file, so that the caller never
// names a document after a file it does not hold whole.
struct CutCase {
  // Becomes the test's name through the lambda at the end of the table, so it must be unique and
  // made of letters, digits and underscores.
  const char* label;
  std::string bytes;
  std::optional<TextEncoding> forced;  // nullopt: detected
  std::u16string text;
  // Names one reason only. When a NUL and an incomplete tail both occur, the NUL is reported, as
  // it ends the text first.
  TextCut cut;
};

// Looks at the text and the cut but not at the format, which the tables above cover.
class TextCutTest : public TextDecodingTest, public testing::WithParamInterface<CutCase> {};

TEST_P(TextCutTest, ReportsWhatTheTextLeavesOut) {
  const CutCase& c = GetParam();
  // A row without a forced encoding goes through DecodeDetected, so one table covers both ways of
  // loading.
  const DecodedText decoded = c.forced ? Forced(c.bytes, *c.forced) : Detected(c.bytes);
  EXPECT_EQ(decoded.outcome, LoadOutcome::Loaded);
  EXPECT_EQ(decoded.editorText, c.text);
  EXPECT_EQ(decoded.cut, c.cut);
}

// A BOM is not counted as left out, so a file holding nothing else is Whole. A NUL as the last
// character does count, even with nothing behind it. In "utf16_nul_before_odd" the units after the
// BOM are a, NUL and c, followed by a stray byte: the text stops at a and the result is AtNul, not
// OddByteDropped.
INSTANTIATE_TEST_SUITE_P(
    Cuts, TextCutTest,
    testing::Values(
        CutCase{"ansi_whole", "ab\r\ncd"s, std::nullopt, u"ab\r\ncd", TextCut::Whole},
        CutCase{"empty_whole", ""s, std::nullopt, u"", TextCut::Whole},
        CutCase{"utf16_bom_only_whole", "\xFF\xFE"s, std::nullopt, u"", TextCut::Whole},
        CutCase{"utf16_even_whole", "a\0b\0"s, std::nullopt, u"ab", TextCut::Whole},
        CutCase{"utf32_groups_whole", "\xFF\xFE\0\0a\0\0\0"s, std::nullopt, u"a", TextCut::Whole},
        CutCase{"ansi_nul", "ab\0cd"s, std::nullopt, u"ab", TextCut::AtNul},
        CutCase{"ansi_nul_last", "ab\0"s, std::nullopt, u"ab", TextCut::AtNul},
        CutCase{"utf8_bom_nul", "\xEF\xBB\xBF"
                                "ab\0cd"s,
                std::nullopt, u"ab", TextCut::AtNul},
        CutCase{"utf16le_odd", "a\0b\0c"s, std::nullopt, u"ab", TextCut::OddByteDropped},
        CutCase{"utf16be_bom_odd", "\xFE\xFF\0a\0b"
                                   "c"s,
                std::nullopt, u"ab", TextCut::OddByteDropped},
        CutCase{"utf16_nul_before_odd", "\xFF\xFE"
                                        "a\0\0\0c\0x"s,
                std::nullopt, u"a", TextCut::AtNul},
        CutCase{"utf32_partial_group", "\xFF\xFE\0\0a\0\0\0b\0"s, std::nullopt, u"a",
                TextCut::PartialGroupDropped},
        CutCase{"utf32_nul_before_partial", "a\0\0\0\0\0\0\0b\0\0\0c"s, std::nullopt, u"a", TextCut::AtNul},
        CutCase{"forced_utf8_nul", "ab\0cd"s, TextEncoding::Utf8, u"ab", TextCut::AtNul},
        CutCase{"forced_utf16be_odd", "\0a\0"s, TextEncoding::Utf16Be, u"a", TextCut::OddByteDropped},
        CutCase{"forced_utf32_partial", "ab\x01\0x"s, TextEncoding::Utf32Le, u"\U00016261",
                TextCut::PartialGroupDropped}),
    [](const auto& info) { return std::string(info.param.label); });

// The bytes have no BOM, so they reach the UTF-8 decoder from their first byte on.
struct Utf8Case {
  std::string bytes;
  std::optional<std::u16string> text;  // nullopt: not UTF-8
};

// Failure is a normal expectation here, which is why the expected text is optional and the test
// has two branches.
class Utf8ValidityTest : public TextDecodingTest, public testing::WithParamInterface<Utf8Case> {};

TEST_P(Utf8ValidityTest, AcceptsOnlyWellFormedUtf8) {
  // Passes NoSignature so that the outcome depends on the UTF-8 rules alone and cannot be a
  // refusal.
  const DecodedText decoded = DecodeForced(GetParam().bytes, FileSignature::NoSignature, TextEncoding::Utf8, ansi_);
  if (GetParam().text) {
    EXPECT_EQ(decoded.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(decoded.editorText, *GetParam().text);
  } else {
    // A bad sequence anywhere fails the whole file: no part of the text is kept, and no encoding
    // is reported.
    EXPECT_EQ(decoded.outcome, LoadOutcome::NotUtf8);
    EXPECT_EQ(decoded.format.encoding, std::nullopt);
    EXPECT_EQ(decoded.editorText, u"");
  }
}

// These are the first and last values of each length, and the neighbours of the surrogate range.
// E0 A0 80 carries the bits of 0x800, the smallest value that needs three bytes. U+FFFF is
// accepted, although it is no character.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, Utf8ValidityTest,
    testing::Values(Utf8Case{"\x7F"s, u"\x7F"}, Utf8Case{"\xC2\x80"s, u"\x80"}, Utf8Case{"\xDF\xBF"s, u"\u07FF"},
                    Utf8Case{"\xE0\xA0\x80"s, u"\u0800"}, Utf8Case{"\xED\x9F\xBF"s, u"\uD7FF"},
                    Utf8Case{"\xEE\x80\x80"s, u"\uE000"}, Utf8Case{"\xEF\xBF\xBF"s, u"\uFFFF"},
                    Utf8Case{"\xF0\x90\x80\x80"s, u"\U00010000"}, Utf8Case{"\xF4\x8F\xBF\xBF"s, u"\U0010FFFF"}));

// Overlong forms hold a value that fits in fewer bytes: E0 9F BF would be 0x7FF, which takes two.
// ED A0 80 would be D800, and F4 90 80 80 would be 0x110000, one past the last code point. In a
// sequence cut short, the end of the input counts as an error just as a wrong byte does.
INSTANTIATE_TEST_SUITE_P(
    Malformed, Utf8ValidityTest,
    testing::Values(Utf8Case{"\x80"s, std::nullopt},                  // lone continuation byte
                    Utf8Case{"a\xBF"s, std::nullopt},                 // continuation byte after ASCII
                    Utf8Case{"\xC0\x80"s, std::nullopt},              // overlong NUL
                    Utf8Case{"\xC1\xBF"s, std::nullopt},              // overlong two bytes
                    Utf8Case{"\xE0\x9F\xBF"s, std::nullopt},          // overlong three bytes
                    Utf8Case{"\xF0\x8F\xBF\xBF"s, std::nullopt},      // overlong four bytes
                    Utf8Case{"\xED\xA0\x80"s, std::nullopt},          // encoded high surrogate
                    Utf8Case{"\xED\xBF\xBF"s, std::nullopt},          // encoded low surrogate
                    Utf8Case{"\xF4\x90\x80\x80"s, std::nullopt},      // above U+10FFFF
                    Utf8Case{"\xF5\x80\x80\x80"s, std::nullopt},      // lead byte beyond Unicode
                    Utf8Case{"\xFE"s, std::nullopt}, Utf8Case{"\xFF"s, std::nullopt},
                    Utf8Case{"abc\xE2\x82"s, std::nullopt},           // cut at the end of the file
                    Utf8Case{"\xF0\x9F\x98"s, std::nullopt},          // cut four-byte sequence
                    Utf8Case{"\xE2\x28\xA1"s, std::nullopt},          // ASCII where a continuation belongs
                    Utf8Case{"\xC3"
                             "a"s,
                             std::nullopt},
                    Utf8Case{"a\0\xFF"s, std::nullopt}));             // after a NUL still fails the text

// Decoding stops soon after a NUL; what lies far behind it must still be checked.
INSTANTIATE_TEST_SUITE_P(
    FarBehindANul, Utf8ValidityTest,
    testing::Values(Utf8Case{"a\0"s + std::string(20000, 'b') + "\xC3\xA9", u"a"},
                    Utf8Case{"a\0"s + std::string(20000, 'b') + "\xFF", std::nullopt},
                    Utf8Case{"a\0"s + std::string(20000, 'b') + "\xED\xA0\x80" + std::string(20, 'c'), std::nullopt}));

// This is the step before any editor rule applies, so NULs and line breaks come through untouched.
// Groups of fewer than four bytes at the end are dropped without a report; the caller has to
// notice them itself.
TEST(ReadUtf32LeText, DecodesEveryGroupAsItIs) {
  struct Case {
    std::string bytes;
    // Set when the file starts with a BOM. Input shorter than the BOM must give an empty text, as
    // the last two cases show.
    bool skipBom;
    std::u16string text;
  };
  // For values above U+10FFFF the surrogate arithmetic is masked to ten bits per half. 0x110000 -
  // 0x10000 is 0x100000, whose halves are both 0 after the mask, hence D800 DC00. FFFFFFFF leaves
  // FFFEFFFF, with halves 3BF and 3FF, hence DBBF DFFF.
  const Case cases[] = {
      {"\xFF\xFE\0\0a\0\0\0"s, true, u"a"},
      {"\xFF\xFE\0\0a\0\0\0"s, false, u"\uFEFFa"},  // the BOM read as a character of its own
      {"a\0\0\0\0\0\0\0b\0\0\0"s, false, u"a\0b"s},     // NULs are the editor's to cut
      {"\r\0\0\0\n\0\0\0"s, false, u"\r\n"},             // so are line breaks
      {"\x00\xF6\x01\x00"s, false, u"\U0001F600"},
      {"\x00\xD8\x00\x00"s, false, u"\xD800"},           // surrogate values pass
      {"\x00\x00\x11\x00"s, false, u"\xD800\xDC00"},     // above U+10FFFF: masked, not refused
      {"\xFF\xFF\xFF\xFF"s, false, u"\xDBBF\xDFFF"},
      {"a\0\0\0b\0"s, false, u"a"},
      {"a\0\0"s, false, u""},
      {"\xFF\xFE"s, true, u""},
      {""s, true, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadUtf32LeText(c.bytes, c.skipBom), c.text) << testing::PrintToString(c.bytes);
  }
}

// Records the pieces it is asked to decode.
class PieceRecordingCodePage final : public AnsiCodePage {
 public:
  // Notes the piece and then decodes it as Windows-1252, a single-byte code page, so the text
  // comes out right wherever the cuts fall. Wrong cuts show up only in the recorded pieces.
  std::u16string Decode(std::string_view bytes) const override {
    pieces.emplace_back(bytes);
    return windows1252_.Decode(bytes);
  }
  ByteString Encode(std::u16string_view text) const override { return windows1252_.Encode(text); }

  // Mutable because Decode is const. The pieces are copies, so they can be examined after the
  // decoder has returned.
  mutable std::vector<std::string> pieces;

 private:
  Windows1252CodePage windows1252_;
};

// A multi-byte code page must never see a character cut in two: the bytes
// reach it in pieces that end after a CR or LF byte, and the text comes out
// as if decoded at once.
TEST(AnsiDecoding, CutsLongFilesOnlyAfterLineBreaks) {
  // A line this long cannot be split, as it has no break inside, so it has to reach the code page
  // in one piece.
  const std::string longLine(200000, 'x');
  // The first case puts CR at offset 65535 and LF at 65536, so a cut after 65536 bytes would fall
  // inside the pair. The third has a NUL between long runs, where the text must end. The second
  // and third end without a break, and the last has breaks at its very start and end.
  const std::string cases[] = {
      std::string(65535, 'a') + "\r\n" + std::string(70000, 'b') + "\n",
      longLine + "\r" + longLine + "\n" + longLine,
      std::string(100000, 'c') + "\n" + std::string(100000, 'd') + '\0' + longLine,
      "\n" + std::string(65535, 'e') + "\r" + std::string(65536, 'f') + "\r\n\r\n",
  };
  for (const std::string& bytes : cases) {
    PieceRecordingCodePage ansi;
    // NoSignature sends the bytes through the code page.
    const DecodedText decoded = DecodeDetected(bytes, FileSignature::NoSignature, ansi);
    // The yardstick decodes everything in one call and then mends the breaks; that also cuts at
    // the NUL, as the decoder does.
    EXPECT_TRUE(decoded.editorText == ToEditorLineBreaks(Windows1252CodePage().Decode(bytes)));
    // Without a recorded piece the loop below would check nothing and pass.
    ASSERT_FALSE(ansi.pieces.empty());
    // Leaves out the last piece, which ends where the file or the decoding ends and needs no break
    // there.
    for (std::size_t i = 0; i + 1 < ansi.pieces.size(); ++i) {
      const char last = ansi.pieces[i].back();
      // A piece may end between a CR and its LF. That is allowed because both are whole
      // characters, and the pair is joined again when the editor text is built.
      EXPECT_TRUE(last == '\r' || last == '\n') << "piece " << i;
    }
  }
}

// Whatever the bytes, a load either gives editor text (only CR LF breaks, no
// NUL) with an encoding, or nothing and no encoding.
TEST_F(TextDecodingTest, RandomBytesGiveASaneOutcome) {
  // The fixed seed makes a failing round come back on the next run.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> byteValue(0, 255);
  std::uniform_int_distribution<int> length(0, 300);
  const TextEncoding forcedEncodings[] = {TextEncoding::Utf8, TextEncoding::Utf16Le, TextEncoding::Utf16Be,
                                          TextEncoding::Utf32Le};
  for (int round = 0; round < 400; ++round) {
    // Lengths from 0 up take in files too short for a BOM and tails that do not fill a unit or a
    // group.
    std::string bytes(static_cast<std::size_t>(length(random)), '\0');
    for (char& byte : bytes) byte = static_cast<char>(byteValue(random));
    // Each byte string is loaded five times, once as detected and once for each forced encoding,
    // and the same rules apply to all five results.
    std::vector<DecodedText> results{Detected(bytes)};
    for (TextEncoding forced : forcedEncodings) results.push_back(Forced(bytes, forced));
    for (const DecodedText& decoded : results) {
      // Holds for failed loads as well, since the break is detected from the raw bytes.
      ASSERT_TRUE(decoded.format.lineBreak.has_value());
      // A load that failed hands over nothing, so there is nothing it could have cut, and the cut
      // stays Whole.
      if (decoded.outcome != LoadOutcome::Loaded) {
        EXPECT_EQ(decoded.cut, TextCut::Whole);
        EXPECT_FALSE(decoded.format.encoding.has_value());
        EXPECT_TRUE(decoded.editorText.empty());
        continue;
      }
      EXPECT_TRUE(decoded.format.encoding.has_value());
      const std::u16string& text = decoded.editorText;
      // A NUL in the file ends the text, so none may be left in it.
      EXPECT_EQ(text.find(u'\0'), std::u16string::npos);
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
          // Together with the check below this allows CR and LF only as a pair in that order. A CR
          // as the last unit fails on the length test.
          ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == u'\n');
        }
        if (text[i] == u'\n') {
          // Testing i > 0 first keeps an LF at the start of the text from reading before it.
          ASSERT_TRUE(i > 0 && text[i - 1] == u'\r');
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelp
