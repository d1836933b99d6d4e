// The generated texts the text-tool benchmarks and the side-by-side driver
// work on: prose in LF-separated lines (as the command-line tools read it)
// with indentation, runs of spaces, TABs, blank lines and sentence ends, and
// HTML with tags and character references.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace kelp::bench {

inline constexpr std::size_t kSampleBytes = 25 * 1024 * 1024;

inline std::string MakeProse(std::size_t bytes, unsigned seed = 2024) {
  static constexpr std::array<std::string_view, 16> kWords = {
      "the",  "quick", "brown", "fox",   "jumps", "over", "lazy",  "dog",
      "The",  "Kelp",  "editor", "text", "line",  "tab",  "space", "caf\xE9"};
  std::mt19937 random(seed);
  std::string text;
  text.reserve(bytes + 128);
  while (text.size() < bytes) {
    const unsigned shape = random() % 20;
    if (shape == 0) {  // blank line
      text += '\n';
      continue;
    }
    if (shape < 4) text += '\t';
    if (shape >= 4 && shape < 8) text.append(random() % 9, ' ');
    for (unsigned w = random() % 12 + 1; w > 0; --w) {
      text += kWords[random() % kWords.size()];
      text += (random() % 8 == 0) ? "    " : (random() % 10 == 0 ? "\t" : " ");
    }
    text += kWords[random() % kWords.size()];
    if (shape % 3 == 0) text += '.';
    if (shape % 5 == 0) text += "   ";
    text += '\n';
  }
  return text;
}

inline std::string MakeHtml(std::size_t bytes, unsigned seed = 2025) {
  static constexpr std::array<std::string_view, 16> kPieces = {
      "<p>",     "</p>",   "<br>",    "<b>",       "</b>",  "<a href=\"x.html\">", "</a>", "&amp;",
      "&eacute;", "&#233;", "&#x41;", "&nbsp;",    " text", " more words",         "\n",   "  \t "};
  std::mt19937 random(seed);
  std::string html;
  html.reserve(bytes + 64);
  while (html.size() < bytes) html += kPieces[random() % kPieces.size()];
  return html;
}

// The high bit of every byte of `word` that is `byte`, and perhaps of bytes
// above one that is: the lowest bit set marks the first such byte exactly.
constexpr std::uint64_t BytesEqualTo(std::uint64_t word, unsigned char byte) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  const std::uint64_t x = word ^ (kOnes * byte);
  return (x - kOnes) & ~x & kHighBits;
}

// Each byte as the character of the same value (Latin-1), LF breaks as the
// editor's CR LF, into `text`, whose room is kept for the next call. One
// pass of eight-byte steps: a step is widened whole, and one that holds an
// LF goes on from just behind it.
inline void FillEditorText(std::string_view bytes, std::u16string& text) {
  const std::size_t units = bytes.size() + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  text.resize(units);
  char16_t* out = text.data();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  constexpr std::size_t kStep = 8;
  std::size_t i = 0;
  // Units still to come are at least the bytes still to come, so a whole step always fits.
  while (i + kStep <= bytes.size()) {
    std::uint64_t word;
    std::memcpy(&word, in + i, sizeof word);
    for (std::size_t k = 0; k < kStep; ++k) out[k] = in[i + k];
    const std::uint64_t breaks = BytesEqualTo(word, '\n');
    if (breaks == 0) {
      out += kStep;
      i += kStep;
      continue;
    }
    const std::size_t lf = static_cast<std::size_t>(std::countr_zero(breaks)) / 8;
    out += lf;
    *out++ = u'\r';
    *out++ = u'\n';
    i += lf + 1;
  }
  for (; i < bytes.size(); ++i) {
    if (in[i] == '\n') *out++ = u'\r';
    *out++ = in[i];
  }
}

inline std::u16string EditorText(std::string_view bytes) {
  std::u16string text;
  FillEditorText(bytes, text);
  return text;
}

}  // namespace kelp::bench
