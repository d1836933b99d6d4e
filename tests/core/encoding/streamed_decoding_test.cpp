// The streamed load against the whole-file one: the same text, format, cut
// and outcome wherever the blocks are cut, and the line starts of its text.
#include "core/encoding/streamed_decoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/encoding/file_signature.h"

namespace kelp {
namespace {

using namespace std::string_literals;

// Hands out the bytes in reads of at most `most` bytes, or of random lengths
// up to it when a random engine is given, as a file or a pipe may.
class StringSource final : public ByteSource {
 public:
  StringSource(std::string bytes, std::size_t most, std::mt19937* random = nullptr)
      : bytes_(std::move(bytes)), most_(most), random_(random) {}

  std::optional<std::size_t> Read(char* into, std::size_t room) override {
    if (failAt_ && at_ >= *failAt_) return std::nullopt;
    std::size_t count = std::min({room, most_, bytes_.size() - at_});
    if (random_ && count > 1) count = std::uniform_int_distribution<std::size_t>(1, count)(*random_);
    std::copy_n(bytes_.data() + at_, count, into);
    at_ += count;
    return count;
  }
  void FailAt(std::size_t at) { failAt_ = at; }

 private:
  std::string bytes_;
  std::size_t most_;
  std::mt19937* random_;
  std::size_t at_ = 0;
  std::optional<std::size_t> failAt_;
};

std::vector<std::size_t> LineStartsOf(const std::u16string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == u'\r' && text[i + 1] == u'\n') starts.push_back(i + 2);
  return starts;
}

// A double-byte code page in miniature: 0x81 to 0x9F lead a second byte of
// any value but CR and LF, as in the real ones; a lead byte alone is U+30FB.
class DoubleByteCodePage final : public AnsiCodePage {
 public:
  explicit DoubleByteCodePage(bool keepsAscii) : keepsAscii_(keepsAscii) {}

  std::u16string Decode(std::string_view bytes) const override {
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte < 0x81 || byte > 0x9F) {
        text.push_back(byte);
      } else if (i + 1 < bytes.size() && bytes[i + 1] != '\r' && bytes[i + 1] != '\n') {
        text.push_back(static_cast<char16_t>(0x4E00 + ((byte << 8 | static_cast<unsigned char>(bytes[++i])) & 0xFFF)));
      } else {
        text.push_back(u'\u30FB');
      }
    }
    return text;
  }
  ByteString Encode(std::u16string_view) const override { return {}; }
  bool KeepsAscii() const override { return keepsAscii_; }

 private:
  bool keepsAscii_;
};

constexpr std::size_t kReadSizes[] = {1, 2, 3, 4, 5, 7, 8, 13, 64, 1000};
constexpr std::size_t kLargeReadSizes[] = {kLoadBlockBytes};
constexpr TextEncoding kEncodings[] = {TextEncoding::Ascii, TextEncoding::Utf8, TextEncoding::Utf16Le,
                                       TextEncoding::Utf16Be, TextEncoding::Utf32Le};

// Every way of reading the bytes (detected, each forced encoding), with
// blocks and reads of every size in the table, gives what the whole-file
// decoders give.
void ExpectSameAsWhole(const std::string& bytes, const AnsiCodePage& ansi, std::mt19937* random = nullptr,
                       std::span<const std::size_t> readSizes = kReadSizes) {
  const FileSignature signature = DetectFileSignature(bytes);
  for (std::size_t size : readSizes) {
    for (int forcedIndex = -1; forcedIndex < 5; ++forcedIndex) {
      StringSource source(bytes, size, random);
      const std::size_t block = std::max<std::size_t>(size, 1);
      std::optional<LoadedText> streamed;
      DecodedText whole;
      if (forcedIndex < 0) {
        streamed = StreamDecodeDetected(source, bytes.size(), ansi, block);
        whole = DecodeDetected(bytes, signature, ansi);
      } else {
        const TextEncoding forced = kEncodings[forcedIndex];
        streamed = StreamDecodeForced(source, bytes.size(), forced, ansi, block);
        whole = DecodeForced(bytes, signature, forced, ansi);
      }
      const std::string where = testing::PrintToString(bytes) + " read " + std::to_string(size) + " bytes at a time, " +
                                (forcedIndex < 0 ? "detected"s : "forced " + std::to_string(forcedIndex));
      ASSERT_TRUE(streamed.has_value()) << where;
      ASSERT_TRUE(streamed->decoded == whole) << where << "\n streamed " << testing::PrintToString(streamed->decoded.editorText)
                                              << "\n whole    " << testing::PrintToString(whole.editorText);
      ASSERT_EQ(streamed->lineStarts, LineStartsOf(whole.editorText)) << where;
    }
  }
}

class StreamedDecodingTest : public testing::Test {
 protected:
  Windows1252CodePage windows1252_;
};

// Blocks cut inside a CR LF pair, a UTF-8 sequence, a surrogate pair, a
// BOM, a UTF-32 group; odd and partial tails; NULs before and after faults.
TEST_F(StreamedDecodingTest, CutsAnywhereGiveTheWholeFileResult) {
  const std::string cases[] = {
      "",
      "a",
      "ab\r\ncd\r\n",
      "a\rb\nc\r\n\n\r",
      "\r",
      "\n\r",
      "\xEF\xBB\xBF" "a\r\n",
      "\xEF\xBB\xBF",
      "\xEF\xBB",
      "\xEF\xBB\xBF" "caf\xC3\xA9\r\n\xE2\x82\xAC\xF0\x9F\x98\x80!",
      "\xEF\xBB\xBF" "ok\xC3",             // a sequence cut by the file's end
      "\xEF\xBB\xBF" "a\0b\xC3\x28",       // invalid after a NUL still fails
      "\xEF\xBB\xBF" "a\xED\xA0\x80",      // an encoded surrogate
      "\xFF\xFE" "a\0\r\0\n\0=\xD8\0\xDE\r\0",  // a surrogate pair, a lone CR, an odd tail
      "\xFE\xFF\0a\0\r\0\n\xD8=\xDE\0\0",
      "\xFF\xFE",
      "\xFF\xFE" "a",
      "a\0b\0\n\0\r\0",
      "\0a\0b\0\r\0\n",
      "\xFF\xFE\0\0" "a\0\0\0\0\xF6\x01\0\r\0\0\0\n\0\0\0xy",
      "a\0\0\0\n\0\0\0\r\0\0\0\n",
      "\0\0\xFE\xFF\0\0\0a\0\0\0\r\0\0\0\n",
      "\0\0\0a\0\0\0\n",
      "ab\0cd\r\n",
      "\x80\x81\x9F\xFFz\r\n\xE9",
      "\xEF\xBB\xBF" "\r\0\n\0",
      "\xFF\xFE" "\r\0\0\0\n\0",
  };
  for (const std::string& bytes : cases) ExpectSameAsWhole(bytes, windows1252_);
}

// Small alphabets make breaks, BOMs, NULs, sequences and their faults common.
TEST_F(StreamedDecodingTest, RandomBytesGiveTheWholeFileResult) {
  std::mt19937 random(20261216);
  const std::string alphabets[] = {
      "ab\r\n"s,
      "a\r\n\0"s,
      "a\r\n\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"s,
      "\xEF\xBB\xBF\xFF\xFE\0a\r\n"s,
      "\0\r\n\xD8\xDC="s,
      "\x81\x9F" "a\r\n\xE9"s,
  };
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 150; ++round) {
    const std::string& alphabet = alphabets[round % std::size(alphabets)];
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string bytes;
    for (int i = length(random); i > 0; --i) bytes += alphabet[pick(random)];
    if (round % 3 == 0) bytes = "\xEF\xBB\xBF" + bytes;
    ExpectSameAsWhole(bytes, windows1252_, round % 2 == 0 ? &random : nullptr);
  }
}

// A code page whose characters take two bytes sees only whole characters,
// also when a line is longer than a block; with or without ASCII kept as it is.
TEST_F(StreamedDecodingTest, DoubleByteCodePagesSeeWholeCharacters) {
  std::mt19937 random(7);
  const std::string alphabet = "a\x81\x9F\r\n\xE9"s;
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (bool keepsAscii : {false, true}) {
    const DoubleByteCodePage ansi(keepsAscii);
    ExpectSameAsWhole(std::string(70000, '\x81') + "a\r\n\x9F", ansi, nullptr, kLargeReadSizes);
    for (int round = 0; round < 40; ++round) {
      std::string bytes;
      for (int i = 0; i < 30; ++i) bytes += alphabet[pick(random)];
      ExpectSameAsWhole(bytes, ansi);
    }
  }
}

// Larger than a block of the real size, with a line break across the seam.
TEST_F(StreamedDecodingTest, LargeFilesAcrossRealBlocks) {
  std::string line = "The quick brown fox \xE9 jumps\r\n";
  std::string bytes;
  while (bytes.size() < kLoadBlockBytes + 100) bytes += line;
  ExpectSameAsWhole(bytes.substr(0, kLoadBlockBytes - 1) + "\r\n" + bytes, windows1252_, nullptr, kLargeReadSizes);
  std::string utf8 = "\xEF\xBB\xBF";
  while (utf8.size() < kLoadBlockBytes + 7) utf8 += "\xF0\x9F\x98\x80 caf\xC3\xA9\n";
  ExpectSameAsWhole(utf8, windows1252_, nullptr, kLargeReadSizes);
}

TEST_F(StreamedDecodingTest, AFailedReadGivesNothing) {
  StringSource source(std::string(5000, 'a'), 1000);
  source.FailAt(3000);
  EXPECT_FALSE(StreamDecodeDetected(source, 5000, windows1252_, 1000).has_value());
}

// One CR LF anywhere decides the style, so a text ended by a NUL reads no further.
TEST_F(StreamedDecodingTest, StopsReadingOnceNothingCanChange) {
  StringSource source("ab\r\n\0"s + std::string(10000, 'c'), 100);
  source.FailAt(100);
  const std::optional<LoadedText> loaded = StreamDecodeDetected(source, 10005, windows1252_, 100);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->decoded.editorText, u"ab\r\n");
  EXPECT_EQ(loaded->decoded.cut, TextCut::AtNul);
}

}  // namespace
}  // namespace kelp
