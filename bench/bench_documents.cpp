// Loading and saving a 25 MiB document: detection, each decoder (whole-file
// and streamed), line-break mending and each encoder, in MB/s of the file's
// (or the editor text's) bytes, beside a plain loop that widens and counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/encoding/ansi_code_page.h"
#include "core/encoding/document_encoding.h"
#include "core/encoding/file_signature.h"
#include "core/encoding/line_breaks.h"
#include "core/encoding/streamed_decoding.h"
#include "core/encoding/text_decoding.h"

namespace kelp {
namespace {

// Counted in bytes, so samples made in UTF-16 units divide it by the bytes a unit takes in the
// file.
constexpr std::size_t kFileBytes = 25 * 1024 * 1024;

// Pieces of text with their UTF-8 form; line breaks of all three kinds.
struct Piece {
  // Both forms must spell the same characters, because MakeSample appends them side by side and
  // nothing checks that they agree.
  std::u16string_view text;
  std::string_view utf8;
  bool ansi;  // Windows-1252 holds it
};

// The euro piece is split in two literals because a hex escape takes in all hex digits after it:
// unsplit, the 12 would become part of the last byte. A lone CR drawn just before a lone LF forms
// one more CR LF.
constexpr Piece kPieces[] = {
    {u"The quick brown fox ", "The quick brown fox ", true},
    {u"jumps over the lazy dog", "jumps over the lazy dog", true},
    {u"caf\u00E9 ", "caf\xC3\xA9 ", true},
    {u"\u20AC12 ", "\xE2\x82\xAC" "12 ", true},
    {u"\u4E2D\u6587 ", "\xE4\xB8\xAD\xE6\x96\x87 ", false},
    {u"\U0001F600", "\xF0\x9F\x98\x80", false},
    {u"\r\n", "\r\n", true},
    {u"\n", "\n", true},
    {u"\r", "\r", true},
};

// The same random run of pieces, as text and as its UTF-8 bytes.
struct SampleText {
  std::u16string text;
  std::string utf8;
};

// The length is in UTF-16 units and may be overshot by up to 22, since the longest piece has 23
// and is added whole; the 32 spare units reserved cover that.
SampleText MakeSample(std::size_t units, bool ansiOnly) {
  std::vector<const Piece*> usable;
  for (const Piece& piece : kPieces) {
    if (piece.ansi || !ansiOnly) usable.push_back(&piece);
  }
  // A fixed seed gives the same text on each run, so timings can be compared. With the same choice
  // of pieces, a shorter sample is the beginning of a longer one.
  std::mt19937 random(2024);
  std::uniform_int_distribution<std::size_t> pick(0, usable.size() - 1);
  SampleText sample;
  sample.text.reserve(units + 32);
  while (sample.text.size() < units) {
    const Piece& piece = *usable[pick(random)];
    sample.text += piece.text;
    sample.utf8 += piece.utf8;
  }
  return sample;
}

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  // Starts with the byte order mark. U+20AC then becomes 20 AC in big-endian order and AC 20 in
  // little-endian; surrogates are written as two separate units.
  std::string bytes(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// Files of about 25 MiB each, with mixed line breaks, built once.
struct Files {
  std::string ansi;
  std::string utf8;
  std::string utf16Le;
  std::string utf16Be;
  std::string utf32Le;
  std::u16string editorText;  // 25 MiB of UTF-16, CR LF breaks
};

const Files& SampleFiles() {
  // Built on the first call and then shared. The benchmarks fetch their file before their timing
  // loop, so the building is not measured.
  static const Files files = [] {
    const Windows1252CodePage ansi;
    Files f;
    f.ansi = ansi.Encode(MakeSample(kFileBytes, true).text);
    // UTF-8 takes more bytes than the text has units: the nine pieces together have 61 units and
    // 70 bytes. Ten elevenths of 25 Mi units therefore come to about 26 MiB.
    f.utf8 = "\xEF\xBB\xBF" + MakeSample(kFileBytes * 10 / 11, false).utf8;
    // Two bytes a unit, hence half the count. Both byte orders and the editor text come from this
    // one sample, so their timings concern the same characters.
    const std::u16string wide = MakeSample(kFileBytes / 2, false).text;
    f.utf16Le = Utf16Bytes(wide, false);
    f.utf16Be = Utf16Bytes(wide, true);
    // Four bytes a character, hence a quarter. A surrogate pair is two units but one character, so
    // the file ends up slightly smaller than 25 MiB.
    f.utf32Le = Utf32LeBytes(MakeSample(kFileBytes / 4, false).text, true);
    f.editorText = ToEditorLineBreaks(wide);
    return f;
  }();
  return files;
}

// Gives a time per call and no byte rate.
void BM_DocumentSignature(benchmark::State& state) {
  const std::string& bytes = SampleFiles().utf16Le;
  for (auto _ : state) benchmark::DoNotOptimize(DetectFileSignature(bytes));
}
BENCHMARK(BM_DocumentSignature);

// The worst case: no CR LF anywhere, so the whole file is searched.
void BM_DocumentLineBreaksWithoutCrLf(benchmark::State& state) {
  // A copy, because the sample files are shared with the other benchmarks. Putting a space for CR
  // keeps the length and leaves the LFs in place.
  std::string bytes = SampleFiles().ansi;
  for (char& byte : bytes) {
    if (byte == '\r') byte = ' ';
  }
  for (auto _ : state) benchmark::DoNotOptimize(DetectLineBreaks(bytes, FileSignature::NoSignature));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DocumentLineBreaksWithoutCrLf)->Unit(benchmark::kMillisecond);

void BM_DocumentLineBreaksUtf16BeNone(benchmark::State& state) {
  std::u16string text = MakeSample(kFileBytes / 2, false).text;
  for (char16_t& unit : text) {
    // Here neither CR nor LF is left. The change is made on whole units, before they are split
    // into bytes, so half a character is never touched.
    if (unit == u'\r' || unit == u'\n') unit = u' ';
  }
  const std::string bytes = Utf16Bytes(text, true);
  for (auto _ : state) benchmark::DoNotOptimize(DetectLineBreaks(bytes, FileSignature::Utf16BeBom));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DocumentLineBreaksUtf16BeNone)->Unit(benchmark::kMillisecond);

void DecodeFile(benchmark::State& state, const std::string& bytes) {
  const Windows1252CodePage ansi;
  // Detected once, outside the loop, so that only the decoding is timed.
  const FileSignature signature = DetectFileSignature(bytes);
  for (auto _ : state) benchmark::DoNotOptimize(DecodeDetected(bytes, signature, ansi));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_DocumentDecodeAnsi(benchmark::State& state) { DecodeFile(state, SampleFiles().ansi); }
void BM_DocumentDecodeUtf8(benchmark::State& state) { DecodeFile(state, SampleFiles().utf8); }
void BM_DocumentDecodeUtf16Le(benchmark::State& state) { DecodeFile(state, SampleFiles().utf16Le); }
void BM_DocumentDecodeUtf16Be(benchmark::State& state) { DecodeFile(state, SampleFiles().utf16Be); }
void BM_DocumentDecodeUtf32Le(benchmark::State& state) { DecodeFile(state, SampleFiles().utf32Le); }
BENCHMARK(BM_DocumentDecodeAnsi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentDecodeUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentDecodeUtf16Le)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentDecodeUtf16Be)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentDecodeUtf32Le)->Unit(benchmark::kMillisecond);

// A file read from memory in the blocks a load reads.
class MemorySource final : public ByteSource {
 public:
  // Holds a view only: the bytes must outlive the source.
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::optional<std::size_t> Read(char* into, std::size_t room) override {
    // Hands out what fits and then 0 at the end: ten bytes read with room for four come as 4, 4, 2
    // and 0. It never returns an empty optional, so a failing read is not exercised.
    const std::size_t count = std::min(room, bytes_.size() - at_);
    std::memcpy(into, bytes_.data() + at_, count);
    at_ += count;
    return count;
  }

 private:
  std::string_view bytes_;
  // Never passes the end of the bytes, which keeps the subtraction in Read from wrapping round.
  std::size_t at_ = 0;
};

// The load as the program does it: blocks into the editor's text with its line starts.
void StreamFile(benchmark::State& state, const std::string& bytes) {
  const Windows1252CodePage ansi;
  for (auto _ : state) {
    // A source is used up by one load, so each pass needs a new one; a reused one would give the
    // second pass no bytes.
    MemorySource source(bytes);
    benchmark::DoNotOptimize(StreamDecodeDetected(source, bytes.size(), ansi));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Plain prose in ASCII with CR LF, the common file.
const std::string& AsciiFile() {
  static const std::string bytes = [] {
    const std::string line = "The quick brown fox jumps over the lazy dog and walks on home\r\n";
    std::string file;
    // The line is 63 bytes and is added whole, so the file can pass the target by up to 62 bytes
    // and ends with a complete CR LF.
    file.reserve(kFileBytes + line.size());
    while (file.size() < kFileBytes) file += line;
    return file;
  }();
  return bytes;
}

void BM_DocumentStreamAscii(benchmark::State& state) { StreamFile(state, AsciiFile()); }
void BM_DocumentStreamAnsi(benchmark::State& state) { StreamFile(state, SampleFiles().ansi); }
void BM_DocumentStreamUtf8(benchmark::State& state) { StreamFile(state, SampleFiles().utf8); }
void BM_DocumentStreamUtf16Le(benchmark::State& state) { StreamFile(state, SampleFiles().utf16Le); }
void BM_DocumentStreamUtf16Be(benchmark::State& state) { StreamFile(state, SampleFiles().utf16Be); }
void BM_DocumentStreamUtf32Le(benchmark::State& state) { StreamFile(state, SampleFiles().utf32Le); }
BENCHMARK(BM_DocumentStreamAscii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentStreamAnsi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentStreamUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentStreamUtf16Le)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentStreamUtf16Be)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentStreamUtf32Le)->Unit(benchmark::kMillisecond);

// The floor beside them: widen every byte of the ASCII file and count its line breaks.
void BM_DocumentPlainWidenLoop(benchmark::State& state) {
  const std::string& bytes = AsciiFile();
  for (auto _ : state) {
    // The text is allocated anew in each pass, so that cost is part of the floor. Plain ASCII
    // widens byte for unit.
    std::u16string text(bytes.begin(), bytes.end());
    std::size_t breaks = 0;
    // Counting LF alone is enough here, as each break in this file is a CR LF.
    for (const char16_t unit : text) breaks += unit == u'\n';
    // Both results are handed over as used, or the optimizer could drop the count or the widened
    // text.
    benchmark::DoNotOptimize(breaks);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DocumentPlainWidenLoop)->Unit(benchmark::kMillisecond);

void BM_DocumentToEditorLineBreaks(benchmark::State& state) {
  // Holds all three kinds of break, so there are lone ones to mend as well as whole pairs.
  const std::u16string text = MakeSample(kFileBytes / 2, false).text;
  for (auto _ : state) benchmark::DoNotOptimize(ToEditorLineBreaks(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_DocumentToEditorLineBreaks)->Unit(benchmark::kMillisecond);

void BM_DocumentEncode(benchmark::State& state) {
  const Windows1252CodePage ansi;
  const std::u16string& text = SampleFiles().editorText;
  // The encoding arrives as a number from the range registered below. Unix breaks are asked for
  // while the text holds CR LF, so the breaks have to change on the way out.
  const DocumentFormat format{static_cast<TextEncoding>(state.range(0)), true, LineBreakStyle::Unix};
  for (auto _ : state) benchmark::DoNotOptimize(EncodeDocument(text, format, ansi));
  // Counts the editor text's bytes, not the output's, so the rates of different encodings compare
  // the same work.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}
// Steps by one from the first encoding to the last, so this relies on their order in the
// enumeration: one numbered outside these two would not be run.
BENCHMARK(BM_DocumentEncode)
    ->ArgName("encoding")
    ->DenseRange(static_cast<int>(TextEncoding::Ascii), static_cast<int>(TextEncoding::Utf32Le))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelp
