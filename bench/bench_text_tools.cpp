// The text tools on a 25 MiB document, in MB/s of the document's characters
// (one byte each in an ANSI file). The "Worst" cases are the inputs that a
// search-again or start-over loop would make quadratic.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/text_tools_sample.h"
#include "core/encoding/ansi_code_page.h"
#include "core/encoding/utf8_tools.h"
#include "core/text/search.h"
#include "core/tools/base64.h"
#include "core/tools/html_convert.h"
#include "core/tools/line_filters.h"
#include "core/tools/text_frames.h"
#include "core/tools/url_codec.h"

namespace kelp {
namespace {

// Built on the first call and kept for the whole run, so the benchmarks share one copy. Each
// benchmark first calls this for the size it hands to Measure, before the timed loop, so
// generating the text is not in the figures. CR LF breaks make it longer than kSampleBytes.
const std::u16string& Prose() {
  static const std::u16string text = bench::EditorText(bench::MakeProse(bench::kSampleBytes));
  return text;
}

const std::u16string& Html() {
  static const std::u16string text = bench::EditorText(bench::MakeHtml(bench::kSampleBytes));
  return text;
}

// Appends whole pieces until the text has at least `size` units, so it can overshoot: "<" with
// pieces of four units ends at 26,214,401 for a `size` of 26,214,400. The reserve allows for that
// last piece and the tail. `piece` must not be empty, or a shorter head would loop forever.
std::u16string Repeat(std::u16string_view head, std::u16string_view piece, std::size_t size,
                      std::u16string_view tail) {
  std::u16string text(head);
  text.reserve(size + piece.size() + tail.size());
  while (text.size() < size) text += piece;
  return text += tail;
}

// Handing the result to DoNotOptimize keeps the compiler from dropping the work. The result is
// also destroyed inside the loop, so freeing it counts. The rate takes each character as one byte,
// although a char16_t fills two.
template <typename Run>
void Measure(benchmark::State& state, std::size_t characters, Run run) {
  for (auto _ : state) benchmark::DoNotOptimize(run());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * characters));
}

// `f` may be a temporary made in the caller's argument list: it lives until this call returns,
// which outlasts the loop that uses it by reference.
void LineFilterPass(benchmark::State& state, const LineFunction& f) {
  Measure(state, Prose().size(), [&] { return ApplyLineFrame(Prose(), {}, f); });
}

// Of twenty line shapes in the prose, three start with a TAB and four with zero to eight spaces,
// so most lines have nothing to trim here.
void BM_TrimLeft(benchmark::State& state) { LineFilterPass(state, LineFilterFunction(LineFilter::TrimLeft)); }
// Three of the twenty shapes (5, 10 and 15) end in three spaces; the other lines end in a word, a
// full stop or nothing.
void BM_TrimRight(benchmark::State& state) { LineFilterPass(state, LineFilterFunction(LineFilter::TrimRight)); }
void BM_UpperCase(benchmark::State& state) { LineFilterPass(state, LineFilterFunction(LineFilter::UpperCase)); }
void BM_LowerCase(benchmark::State& state) { LineFilterPass(state, LineFilterFunction(LineFilter::LowerCase)); }
void BM_NameCase(benchmark::State& state) { LineFilterPass(state, LineFilterFunction(LineFilter::NameCase)); }
void BM_TabsToSpaces(benchmark::State& state) { LineFilterPass(state, LineFilterFunction(LineFilter::TabsToSpaces)); }
void BM_SpacesToTabs(benchmark::State& state) { LineFilterPass(state, LineFilterFunction(LineFilter::SpacesToTabs)); }
void BM_EncodeUrl(benchmark::State& state) {
  LineFilterPass(state, [](std::u16string_view line, std::u16string& out) { out += EncodeUrlText(line); });
}
// The prose has no percent or plus sign, so this times the pass over text with nothing to decode.
void BM_DecodeUrl(benchmark::State& state) {
  LineFilterPass(state, [](std::u16string_view line, std::u16string& out) { out += DecodeUrlText(line); });
}

void BM_ReflowText(benchmark::State& state) {
  Measure(state, Prose().size(), [] { return ApplyTextFrame(Prose(), {}, ReflowText, BreakNormalization::CrLf); });
}
void BM_ClearBlankLines(benchmark::State& state) {
  Measure(state, Prose().size(), [] { return ClearBlankLines(Prose(), {}); });
}
void BM_SortLines(benchmark::State& state) {
  Measure(state, Prose().size(), [] { return SortLines(Prose(), {}); });
}

// The one "z" in the prose is that of "lazy", with a "y" behind it, so no hit ends the search
// early.
void BM_FindForwardNoHit(benchmark::State& state) {
  Measure(state, Prose().size(), [] { return FindForward(Prose(), 0, u"zebra", {}); });
}
void BM_ReplaceAll(benchmark::State& state) {
  Measure(state, Prose().size(), [] { return ReplaceAll(Prose(), 0, u"the", u"THE", {.matchCase = true}); });
}
void BM_ReplaceAllWholeWordAnyCase(benchmark::State& state) {
  Measure(state, Prose().size(), [] { return ReplaceAll(Prose(), 0, u"the", u"a", {.wholeWord = true}); });
}
void BM_ReplaceAllWorstOverlaps(benchmark::State& state) {
  // Every position holds a hit that fails the whole-word test but the last.
  static const std::u16string text = Repeat(u"", u"a", bench::kSampleBytes, u" ");
  // Hits start one unit apart and overlap by seven, so a hit that fails cannot be skipped whole
  // without passing over others. The lambda needs no capture because `text` is static.
  Measure(state, text.size(), [] { return ReplaceAll(text, 0, u"aaaaaaaa", u"b", {.wholeWord = true}); });
}

void BM_HtmlToText(benchmark::State& state) {
  Measure(state, Html().size(), [] { return HtmlToText(Html()); });
}
void BM_HtmlToTextWorstTags(benchmark::State& state) {
  // One "<" that waits while each of the inner tags is removed.
  static const std::u16string text = Repeat(u"<", u"x<i>", bench::kSampleBytes, u"");
  Measure(state, text.size(), [] { return HtmlToText(text); });
}
// Followed through, "&#38;#38;" becomes "&#38;" and then "&"; the last "&" meets the tail as
// "&#65;", which stands for "A".
void BM_HtmlToTextWorstReferences(benchmark::State& state) {
  // Each "&#38;" decodes into the "&" of the next reference, at the far end.
  static const std::u16string text = Repeat(u"", u"&#38;#38;", bench::kSampleBytes, u"#65;");
  Measure(state, text.size(), [] { return HtmlToText(text); });
}

// The same generated prose as in Prose(), but as raw bytes with LF breaks, so the two sizes
// differ.
const std::string& ProseBytes() {
  static const std::string bytes = bench::MakeProse(bench::kSampleBytes);
  return bytes;
}

// Keeps one byte per unit, which loses nothing only while every unit is ASCII, as Base64 output
// is.
std::string Ascii(std::u16string_view text) { return std::string(text.begin(), text.end()); }

void BM_Base64EncodeBytes(benchmark::State& state) {
  Measure(state, ProseBytes().size(), [] { return Base64EncodeBytes(ProseBytes()); });
}
void BM_Base64EncodeText(benchmark::State& state) {
  Measure(state, Prose().size(), [] { return Base64EncodeText(Prose()); });
}
// The input is encoded once, outside the timed loop. The rate counts Base64 characters read, four
// for every three bytes, so it is not on the same scale as the encoder's.
void BM_Base64DecodeBytes(benchmark::State& state) {
  static const std::string base64 = Ascii(Base64EncodeBytes(ProseBytes()));
  Measure(state, base64.size(), [] { return Base64DecodeBytes(base64); });
}
void BM_Base64DecodeText(benchmark::State& state) {
  static const std::string base64 = Ascii(Base64EncodeText(Prose()));
  Measure(state, base64.size(), [] { return Base64DecodeText(base64); });
}

void BM_EncodeUtf8(benchmark::State& state) {
  Measure(state, Prose().size(), [] { return EncodeUtf8Text(Prose(), Windows1252CodePage{}); });
}
// The rate counts the encoded characters, which outnumber the prose's wherever an accented letter
// became more than one.
void BM_DecodeUtf8(benchmark::State& state) {
  static const std::u16string encoded = EncodeUtf8Text(Prose(), Windows1252CodePage{});
  Measure(state, encoded.size(), [] { return DecodeUtf8Text(encoded, Windows1252CodePage{}); });
}

}  // namespace

// Registration only stores the function; the samples are built when a benchmark that needs them
// first runs. MinTime asks for at least 0.3 seconds of measuring, so a quick tool gets more
// iterations than a slow one.
#define KELP_TEXT_TOOL_BENCHMARK(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->MinTime(0.3)
KELP_TEXT_TOOL_BENCHMARK(BM_TrimLeft);
KELP_TEXT_TOOL_BENCHMARK(BM_TrimRight);
KELP_TEXT_TOOL_BENCHMARK(BM_UpperCase);
KELP_TEXT_TOOL_BENCHMARK(BM_LowerCase);
KELP_TEXT_TOOL_BENCHMARK(BM_NameCase);
KELP_TEXT_TOOL_BENCHMARK(BM_TabsToSpaces);
KELP_TEXT_TOOL_BENCHMARK(BM_SpacesToTabs);
KELP_TEXT_TOOL_BENCHMARK(BM_EncodeUrl);
KELP_TEXT_TOOL_BENCHMARK(BM_DecodeUrl);
KELP_TEXT_TOOL_BENCHMARK(BM_ReflowText);
KELP_TEXT_TOOL_BENCHMARK(BM_ClearBlankLines);
KELP_TEXT_TOOL_BENCHMARK(BM_SortLines);
KELP_TEXT_TOOL_BENCHMARK(BM_FindForwardNoHit);
KELP_TEXT_TOOL_BENCHMARK(BM_ReplaceAll);
KELP_TEXT_TOOL_BENCHMARK(BM_ReplaceAllWholeWordAnyCase);
KELP_TEXT_TOOL_BENCHMARK(BM_ReplaceAllWorstOverlaps);
KELP_TEXT_TOOL_BENCHMARK(BM_HtmlToText);
KELP_TEXT_TOOL_BENCHMARK(BM_HtmlToTextWorstTags);
KELP_TEXT_TOOL_BENCHMARK(BM_HtmlToTextWorstReferences);
KELP_TEXT_TOOL_BENCHMARK(BM_Base64EncodeBytes);
KELP_TEXT_TOOL_BENCHMARK(BM_Base64EncodeText);
KELP_TEXT_TOOL_BENCHMARK(BM_Base64DecodeBytes);
KELP_TEXT_TOOL_BENCHMARK(BM_Base64DecodeText);
KELP_TEXT_TOOL_BENCHMARK(BM_EncodeUtf8);
KELP_TEXT_TOOL_BENCHMARK(BM_DecodeUtf8);

}  // namespace kelp
