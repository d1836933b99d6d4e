// Strict UTF-8 reading against the rule read literally: a lead byte's high
// bits give the length, the other bytes are 10xxxxxx, and the value must need
// exactly that many bytes, be no surrogate and be at most U+10FFFF. Random
// bytes almost never form valid UTF-8, so the inputs are valid UTF-8 with a
// few bytes broken in the ways real files break.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "core/encoding/ansi_code_page.h"
#include "core/encoding/line_breaks.h"
#include "core/encoding/text_decoding.h"
#include "core/encoding/unicode.h"
#include "core/encoding/utf8_tools.h"

namespace kelp {
namespace {

constexpr char32_t kShortestValue[] = {0, 0, 0x80, 0x800, 0x10000};  // by length

std::size_t LengthByLeadBits(unsigned char lead) {
  if (lead >> 7 == 0) return 1;
  if (lead >> 5 == 0b110) return 2;
  if (lead >> 4 == 0b1110) return 3;
  if (lead >> 3 == 0b11110) return 4;
  return 0;
}

// The value bits of a lead byte: all seven of ASCII, fewer as the marker grows.
char32_t LeadValueBits(unsigned char lead, std::size_t length) { return lead & (length == 1 ? 0x7F : 0x7F >> length); }

bool IsScalarValue(char32_t value) { return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF); }

// True when some well-formed character starts with these bytes (all of it, when
// they are as long as their lead byte says): the values they leave open, from
// every free bit 0 to every free bit 1, hold one that needs this length and is
// a scalar value.
bool StartsSomeCharacter(std::string_view bytes) {
  const std::size_t length = LengthByLeadBits(static_cast<unsigned char>(bytes[0]));
  if (length == 0 || bytes.size() > length) return false;
  char32_t low = LeadValueBits(static_cast<unsigned char>(bytes[0]), length);
  for (std::size_t k = 1; k < bytes.size(); ++k) {
    if (static_cast<unsigned char>(bytes[k]) >> 6 != 0b10) return false;
    low = low << 6 | (static_cast<unsigned char>(bytes[k]) & 0x3F);
  }
  const std::size_t freeBits = 6 * (length - bytes.size());
  char32_t high = ((low + 1) << freeBits) - 1;
  low <<= freeBits;
  low = std::max(low, kShortestValue[length]);
  high = std::min<char32_t>(high, 0x10FFFF);
  if (low > high) return false;
  return !(low >= 0xD800 && high <= 0xDFFF);
}

char32_t ValueOf(std::string_view character) {
  char32_t value = LeadValueBits(static_cast<unsigned char>(character[0]), character.size());
  for (std::size_t k = 1; k < character.size(); ++k) value = value << 6 | (character[k] & 0x3F);
  return value;
}

Utf8Step ReferenceStep(std::string_view bytes, std::size_t at) {
  const std::string_view rest = bytes.substr(at);
  const std::size_t length = LengthByLeadBits(static_cast<unsigned char>(rest[0]));
  if (length != 0 && rest.size() >= length && StartsSomeCharacter(rest.substr(0, length)))
    return {ValueOf(rest.substr(0, length)), length, true};
  std::size_t part = std::min<std::size_t>(rest.size(), 3);
  while (part > 1 && !StartsSomeCharacter(rest.substr(0, part))) --part;
  return {kReplacementCharacter, part, false};
}

struct ReferenceReading {
  bool valid = true;
  std::size_t validBytes = 0;
  std::u16string text;  // each ill-formed part as U+FFFD
};

ReferenceReading ReadByReference(std::string_view bytes) {
  ReferenceReading reading;
  for (std::size_t at = 0; at < bytes.size();) {
    const Utf8Step step = ReferenceStep(bytes, at);
    if (reading.valid && !step.wellFormed) {
      reading.valid = false;
      reading.validBytes = at;
    }
    if (step.codePoint < 0x10000) {
      reading.text += static_cast<char16_t>(step.codePoint);
    } else {
      reading.text += static_cast<char16_t>(0xD800 + ((step.codePoint - 0x10000) >> 10));
      reading.text += static_cast<char16_t>(0xDC00 + ((step.codePoint - 0x10000) & 0x3FF));
    }
    at += step.length;
  }
  if (reading.valid) reading.validBytes = bytes.size();
  return reading;
}

// The bit layout of the form, one byte of marker bits and six of value per continuation.
std::string ReferenceUtf8(char32_t value) {
  if (value < 0x80) return std::string(1, static_cast<char>(value));
  const std::size_t length = value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
  std::string bytes(length, '\0');
  for (std::size_t k = length - 1; k > 0; --k, value >>= 6) bytes[k] = static_cast<char>(0x80 | (value & 0x3F));
  bytes[0] = static_cast<char>(((0xFF << (8 - length)) & 0xFF) | value);
  return bytes;
}

class Utf8Equivalence : public testing::Test {
 protected:
  char32_t RandomScalarValue() {
    static constexpr char32_t kEdges[] = {0x0,    0xD,    0xA,    0x7F,   0x80,    0x7FF,   0x800,
                                          0xD7FF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF};
    static constexpr char32_t kRanges[][2] = {{0x1, 0x7F}, {0x80, 0x7FF}, {0x800, 0xFFFF}, {0x10000, 0x10FFFF}};
    if (rng_() % 3 == 0) return kEdges[rng_() % std::size(kEdges)];
    const auto& range = kRanges[rng_() % std::size(kRanges)];
    char32_t value = std::uniform_int_distribution<char32_t>(range[0], range[1])(rng_);
    return IsScalarValue(value) ? value : 0xE000 + (value & 0xFF);
  }

  unsigned Pick(unsigned from, unsigned count) { return from + static_cast<unsigned>(rng_() % count); }

  std::string RandomUtf8() {
    std::string bytes;
    for (std::size_t n = rng_() % 10; n > 0; --n) {
      bytes += ReferenceUtf8(RandomScalarValue());
      if (rng_() % 4 == 0) bytes.append(Pick(1, 20), 'a');  // runs long enough to be read a word at a time
    }
    return bytes;
  }

  unsigned Continuation() { return Pick(0x80, 0x40); }
  std::string Bytes(std::initializer_list<unsigned> values) {
    std::string bytes;
    for (unsigned v : values) bytes += static_cast<char>(v);
    return bytes;
  }

  // One way a file goes wrong: a bit flipped, a byte lost or stray, or a
  // sequence a careless encoder writes (surrogates, long forms, too large).
  void Mutate(std::string& bytes) {
    const std::size_t at = bytes.empty() ? 0 : rng_() % (bytes.size() + 1);
    const std::size_t inside = std::min(at, bytes.empty() ? 0 : bytes.size() - 1);
    switch (rng_() % 8) {
      case 0:
        if (!bytes.empty()) bytes[inside] = static_cast<char>(bytes[inside] ^ (1 << Pick(0, 8)));
        break;
      case 1:
        if (!bytes.empty()) bytes.erase(inside, 1);
        break;
      case 2:
        bytes.resize(at);
        break;
      case 3:
        bytes.insert(at, Bytes({Continuation()}));
        break;
      case 4:  // U+D800..U+DFFF
        bytes.insert(at, Bytes({0xED, Pick(0xA0, 0x20), Continuation()}));
        break;
      case 5: {  // a value written longer than it needs
        const std::string forms[] = {Bytes({Pick(0xC0, 2), Continuation()}),
                                     Bytes({0xE0, Pick(0x80, 0x20), Continuation()}),
                                     Bytes({0xF0, Pick(0x80, 0x10), Continuation(), Continuation()})};
        bytes.insert(at, forms[rng_() % std::size(forms)]);
        break;
      }
      case 6: {  // above U+10FFFF
        const std::string forms[] = {Bytes({0xF4, Pick(0x90, 0x30), Continuation(), Continuation()}),
                                     Bytes({Pick(0xF5, 3), Continuation(), Continuation(), Continuation()})};
        bytes.insert(at, forms[rng_() % std::size(forms)]);
        break;
      }
      default:
        if (!bytes.empty()) bytes[inside] = static_cast<char>(rng_());
        break;
    }
  }

  std::mt19937 rng_{9};
};

TEST_F(Utf8Equivalence, EncoderWritesTheBitLayoutOfEveryLength) {
  for (int round = 0; round < 20000; ++round) {
    const char32_t value = RandomScalarValue();
    ByteString written;
    AppendUtf8(written, value);
    ASSERT_EQ(written, ReferenceUtf8(value)) << std::hex << static_cast<std::uint32_t>(value);
  }
}

TEST_F(Utf8Equivalence, MutatedTextReadsAsTheLiteralRuleReadsIt) {
  const Windows1252CodePage ansi;
  int validAfterMutation = 0;
  for (int round = 0; round < 10000; ++round) {
    std::string bytes = RandomUtf8();
    for (std::size_t n = rng_() % 3 + (round % 4 != 0); n > 0; --n) Mutate(bytes);
    const ReferenceReading expected = ReadByReference(bytes);
    validAfterMutation += expected.valid;

    for (std::size_t at = 0; at < bytes.size(); ++at) {
      const Utf8Step step = DecodeUtf8Step(bytes, at);
      const Utf8Step reference = ReferenceStep(bytes, at);
      ASSERT_EQ(step.wellFormed, reference.wellFormed) << testing::PrintToString(bytes) << " at " << at;
      ASSERT_EQ(step.length, reference.length) << testing::PrintToString(bytes) << " at " << at;
      ASSERT_EQ(step.codePoint, reference.codePoint) << testing::PrintToString(bytes) << " at " << at;
    }
    const Utf8Validation validation = ValidateUtf8(bytes);
    ASSERT_EQ(validation.valid, expected.valid) << testing::PrintToString(bytes);
    ASSERT_EQ(validation.validBytes, expected.validBytes) << testing::PrintToString(bytes);
    ASSERT_EQ(Utf8ToUtf16(bytes), expected.text) << testing::PrintToString(bytes);

    // The document decoder makes a text the size of a file: a sample of the rounds will do.
    if (round % 8 != 0) continue;
    const DecodedText decoded = DecodeForced(bytes, FileSignature::NoSignature, TextEncoding::Utf8, ansi);
    ASSERT_EQ(decoded.outcome, expected.valid ? LoadOutcome::Loaded : LoadOutcome::NotUtf8)
        << testing::PrintToString(bytes);
    if (expected.valid) {
      ASSERT_EQ(decoded.editorText, ToEditorLineBreaks(expected.text)) << testing::PrintToString(bytes);
    }
  }
  // Both paths are walked often.
  EXPECT_GT(validAfterMutation, 1000);
  EXPECT_LT(validAfterMutation, 9000);
}

}  // namespace
}  // namespace kelp
