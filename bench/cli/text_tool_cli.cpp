// A command-line face of the text tools, for timing them against the standard
// tools that do the same jobs. Like those tools it streams: the file goes
// through in blocks of whole lines (whole Base64 groups for the codec), each
// block held as the editor holds text (each byte a character, LF as CR LF),
// run through the tool, and written back as bytes with LF breaks. Sorting
// needs every line at once, as "sort" does.
//
//   text_tool_cli prose FILE                 write the 25 MiB sample prose
//   text_tool_cli TOOL INPUT OUTPUT [ARGS]   TOOL: expand, unexpand, sort,
//     upper, lower, base64, base64-decode, replace FIND REPLACEMENT;
//     tells on stderr the processor time spent in the tool itself
#include <malloc.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench/text_tools_sample.h"
#include "core/encoding/line_breaks.h"
#include "core/encoding/text_vectors.h"
#include "core/text/search.h"
#include "core/tools/base64.h"
#include "core/tools/line_filters.h"
#include "core/tools/text_frames.h"

namespace kelp {
namespace {

// Small enough for the working set to stay in cache, as the peers' buffers
// do; a multiple of 3 and of 4, so Base64 groups stay whole.
constexpr std::size_t kBlockBytes = 3 << 15;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File Open(const char* path, const char* mode) {
  File file(std::fopen(path, mode), std::fclose);
  if (!file) throw std::runtime_error(std::string("cannot open ") + path);
  return file;
}

void Write(std::FILE* out, std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) throw std::runtime_error("cannot write");
}

std::u16string Widen(std::string_view bytes) { return std::u16string(bytes.begin(), bytes.end()); }

// The editor's text back to file bytes: CR LF as LF, each character one byte.
// The writer's narrowing takes the ASCII and the CR LFs between the other units.
void ToFileBytes(std::u16string_view text, std::string& bytes) {
  bytes.resize(text.size());
  auto* out = reinterpret_cast<unsigned char*>(bytes.data());
  std::size_t written = 0;
  // Bytes are never ahead of units, so the rest of the text always fits.
  for (std::size_t i = 0; i < text.size();) {
    const NarrowedRun run =
        NarrowWithBreaks(text.data() + i, text.size() - i, NarrowedUnits::Latin1, LineBreakStyle::Unix, out + written);
    i += run.read;
    written += run.written;
    if (i == text.size()) break;
    // A unit from 0x80 up, or a lone CR or LF: each stands for itself.
    out[written++] = static_cast<unsigned char>(text[i++]);
  }
  bytes.resize(written);
}

std::u16string Applied(std::u16string text, TextEdit edit) {
  if (!edit.changed) return text;
  if (edit.start == 0 && edit.length == text.size()) return std::move(edit.replacement);
  return text.replace(edit.start, edit.length, edit.replacement);
}

// Feeds `tool` blocks of the input; with `wholeLines` each block ends after a
// line break (or at the end of the input).
void Stream(std::FILE* in, std::FILE* out, bool wholeLines, const std::function<std::string(std::string_view)>& tool) {
  std::string block;
  std::string carry;
  for (;;) {
    block.resize(kBlockBytes);
    block.replace(0, carry.size(), carry);
    const std::size_t read = std::fread(block.data() + carry.size(), 1, kBlockBytes - carry.size(), in);
    block.resize(carry.size() + read);
    carry.clear();
    if (block.empty()) return;
    const std::size_t lastBreak = block.rfind('\n');
    if (wholeLines && read > 0 && lastBreak != std::string::npos) {
      carry.assign(block, lastBreak + 1);
      block.resize(lastBreak + 1);
    }
    Write(out, tool(block));
  }
}

std::function<std::string(std::string_view)> EditorTool(std::function<std::u16string(std::u16string)> tool) {
  // Both buffers keep their room from block to block, as a stream's would.
  return [tool = std::move(tool), bytes = std::string(), text = std::u16string()](std::string_view block) mutable {
    EditorTextBuilder builder(block.size());
    builder.AppendWidened(block);
    text = std::move(builder).Take();
    text = tool(std::move(text));
    ToFileBytes(text, bytes);
    return bytes;
  };
}

// Processor time spent in the tools themselves, apart from reading, writing
// and converting between file bytes and the editor's text.
class RoutineClock {
 public:
  template <typename Routine>
  auto operator()(Routine routine) {
    const std::clock_t start = std::clock();
    auto result = routine();
    spent_ += std::clock() - start;
    return result;
  }
  double Seconds() const { return static_cast<double>(spent_) / CLOCKS_PER_SEC; }

 private:
  std::clock_t spent_ = 0;
};

void Run(std::string_view tool, std::FILE* in, std::FILE* out, int argc, char** argv, RoutineClock& timed) {
  auto lineTool = [&timed](LineFilter filter) {
    return EditorTool([filter, &timed](std::u16string text) {
      TextEdit edit = timed([&] { return ApplyLineFilter(text, {}, filter); });
      return Applied(std::move(text), std::move(edit));
    });
  };
  if (tool == "expand") {
    Stream(in, out, true, lineTool(LineFilter::TabsToSpaces));
  } else if (tool == "unexpand") {
    Stream(in, out, true, lineTool(LineFilter::SpacesToTabs));
  } else if (tool == "upper") {
    Stream(in, out, true, lineTool(LineFilter::UpperCase));
  } else if (tool == "lower") {
    Stream(in, out, true, lineTool(LineFilter::LowerCase));
  } else if (tool == "replace" && argc == 6) {
    const std::u16string find = Widen(argv[4]);
    const std::u16string replacement = Widen(argv[5]);
    Stream(in, out, true, EditorTool([&](std::u16string text) {
             TextEdit edit = timed([&] { return ReplaceAll(text, 0, find, replacement, {.matchCase = true}); }).edit;
             return Applied(std::move(text), std::move(edit));
           }));
  } else if (tool == "base64") {
    std::string bytes;
    Stream(in, out, false, [&bytes, &timed](std::string_view block) {
      ToFileBytes(timed([block] { return Base64EncodeBytes(block); }), bytes);
      return bytes;
    });
  } else if (tool == "base64-decode") {
    Stream(in, out, false, [&timed](std::string_view block) { return timed([block] { return Base64DecodeBytes(block); }); });
  } else if (tool == "sort") {
    std::fseek(in, 0, SEEK_END);
    std::string all(static_cast<std::size_t>(std::max(std::ftell(in), 0L)), '\0');
    std::rewind(in);
    all.resize(std::fread(all.data(), 1, all.size(), in));
    std::string bytes;
    std::u16string text = bench::EditorText(all);
    TextEdit edit = timed([&text] { return SortLines(text, {}); });
    ToFileBytes(Applied(std::move(text), std::move(edit)), bytes);
    Write(out, bytes);
  } else {
    throw std::runtime_error("unknown tool or arguments: " + std::string(tool));
  }
}

}  // namespace
}  // namespace kelp

int main(int argc, char** argv) {
  // Keep freed blocks in the heap: returning them to the system after every
  // block would time page faults instead of the tools.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  try {
    if (argc == 3 && std::string_view(argv[1]) == "prose") {
      kelp::Write(kelp::Open(argv[2], "wb").get(), kelp::bench::MakeProse(kelp::bench::kSampleBytes));
      return 0;
    }
    if (argc < 4) {
      std::cerr << "usage: text_tool_cli prose FILE | text_tool_cli TOOL INPUT OUTPUT [ARGS]\n";
      return 2;
    }
    const kelp::File in = kelp::Open(argv[2], "rb");
    const kelp::File out = kelp::Open(argv[3], "wb");
    kelp::RoutineClock timed;
    kelp::Run(argv[1], in.get(), out.get(), argc, argv, timed);
    std::cerr << "routine seconds: " << timed.Seconds() << '\n';
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "text_tool_cli: " << error.what() << '\n';
    return 1;
  }
}
