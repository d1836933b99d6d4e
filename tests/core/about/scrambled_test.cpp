/*
 * Checks the scrambling codec, which is Base64 with its 64 characters in another order. Test texts
 * are written in standard Base64 and respelled by InOurAlphabet, so known vectors apply and the
 * cases stay valid if the order of the alphabet changes. Good input is checked in both directions,
 * malformed input in the decoding direction, where it must give defined bytes and not fail.
 */
#include "core/about/scrambled.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kelp {
namespace {

// Spells a standard Base64 text in our alphabet, so that known vectors of the
// standard codec check the bit layout; other characters pass unchanged.
std::string InOurAlphabet(std::string_view standard) {
  constexpr std::string_view base64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string ours;
  for (char c : standard) {
    const auto at = base64.find(c);
    // The position in the standard alphabet is the six-bit value, and the same position in ours
    // spells it.
    ours.push_back(at == std::string_view::npos ? c : kScrambleAlphabet[at]);
  }
  return ours;
}

struct CodecCase {
  std::string_view plain;
  std::string_view standardBase64;
};

// The last vector passes its length because it holds a zero byte, which would end a plain literal.
// FF 00 80 splits into the six-bit values 63, 48, 2 and 0, spelled "/wCA".
constexpr CodecCase kStandardVectors[] = {
    {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string_view("\xFF\x00\x80", 3), "/wCA"},
};

class ScrambledVectors : public testing::TestWithParam<CodecCase> {};

TEST_P(ScrambledVectors, EncodesWithTheBase64LayoutInOurAlphabetAndDecodesBack) {
  const std::string plain(GetParam().plain);
  const std::string scrambled = InOurAlphabet(GetParam().standardBase64);
  EXPECT_EQ(EncodeScrambled(plain), scrambled);
  EXPECT_EQ(DecodeScrambled(scrambled), plain);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, ScrambledVectors, testing::ValuesIn(kStandardVectors));

TEST(Scrambled, EveryByteValueSurvivesAtEveryRemainderLength) {
  std::string all;
  // Runs downwards so that even the short prefixes consist of bytes above 127, where a signed char
  // would show.
  for (int b = 255; b >= 0; --b) all.push_back(static_cast<char>(b));
  // These lengths leave remainders 0, 1, 2, 0, 2, 0 and 1 when divided by 3, which covers no pad,
  // two pads and one pad, for short and long texts.
  for (std::size_t length : {0u, 1u, 2u, 3u, 254u, 255u, 256u}) {
    const std::string plain = all.substr(0, length);
    const std::string scrambled = EncodeScrambled(plain);
    EXPECT_EQ(scrambled.size() % 4, 0u);
    EXPECT_EQ(DecodeScrambled(scrambled), plain) << "length " << length;
  }
}

TEST(Scrambled, TheAlphabetIsAReorderedBase64Alphabet) {
  EXPECT_NE(kScrambleAlphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  for (std::size_t i = 0; i < kScrambleAlphabet.size(); ++i)
    EXPECT_EQ(ScrambleIndex(kScrambleAlphabet[i]), static_cast<int>(i));
  // The pad is no member of the alphabet, so it has the same index, -1, as a foreign character.
  EXPECT_EQ(ScrambleIndex(kScramblePad), -1);
  EXPECT_EQ(ScrambleIndex(' '), -1);
}

struct DecodeCase {
  // Becomes part of the test's name, where GoogleTest takes only letters, digits and underscores.
  const char* name;
  std::string source;  // standard Base64 spelling, mapped to ours
  std::string expected;
};

class ScrambledMalformed : public testing::TestWithParam<DecodeCase> {};

TEST_P(ScrambledMalformed, DecodesWithoutFailing) {
  EXPECT_EQ(DecodeScrambled(InOurAlphabet(GetParam().source)), GetParam().expected);
}

// Decoding goes by whole groups of four, and what is left over is dropped. Pads end their own
// group only: "Zg==", "Zm8=" and "Zm9v" give "f", "fo" and "foo" in a row. In "==Zm" the second
// byte is -16 + 25 / 4 = -10, which is F6, and the third is 1 * 64 + 38 = 102, an 'f'. That 'f'
// stands in a literal of its own because it would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Rules, ScrambledMalformed,
    testing::Values(
        DecodeCase{"OneCharacter", "Z", ""}, DecodeCase{"ThreeCharacters", "Zm9", ""},
        DecodeCase{"FiveCharactersDecodeAsFour", "Zm9vY", "foo"},
        DecodeCase{"SevenCharactersDecodeAsFour", "Zm9vYmF", "foo"},
        DecodeCase{"PadsMidSourceThenGoesOn", "Zg==Zm8=Zm9v", "ffofoo"},
        // A pad in third place alone drops only the second byte: 'f' (0x66) and the third byte 0x3F.
        DecodeCase{"PadInThirdPlaceOnly", "Zg=/", "f\x3F"},
        // Each space is index -1: -1*4 + 0, (-1 % 16)*16 + 0, (-1 % 4)*64 - 1, in the low 8 bits.
        DecodeCase{"CharactersOutsideTheAlphabet", "    ", "\xFC\xF0\xBF"},
        DecodeCase{"PadsInFirstPlacesCountAsOutsiders", "==Zm", "\xFC\xF6" "f"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kelp
