/*
 * Converts between a Windows code page and UTF-16 in pieces whose length fits the system calls'
 * int. The constructor asks the system once what kind of code page it is; DecodePieceEnd uses the
 * answers to cut between characters, while EncodePieceEnd only has to keep surrogate pairs whole.
 * Decode sizes its text for the worst case and lets DecodeInto fill it; Encode measures each piece
 * before converting it.
 */
#include "platform/text/system_code_page.h"

#include <algorithm>

#include "core/encoding/unicode.h"

namespace kelp {
namespace {

// CP_ACP only means the current ANSI code page, so it must be resolved before it is compared with
// CP_UTF8.
UINT EffectiveCodePage(UINT codePage) { return codePage == CP_ACP ? ::GetACP() : codePage; }

// Asked of the system, not assumed: the 128 ASCII bytes each decode to
// themselves, and none of them starts a longer sequence.
bool DecodesAsciiAsItIs(UINT codePage) {
  char bytes[128];
  for (int i = 0; i < 128; ++i) {
    bytes[i] = static_cast<char>(i);
    if (::IsDBCSLeadByteEx(codePage, static_cast<BYTE>(i))) return false;
  }
  wchar_t units[128] = {};
  if (::MultiByteToWideChar(codePage, 0, bytes, 128, units, 128) != 128) return false;
  for (int i = 0; i < 128; ++i)
    if (units[i] != static_cast<wchar_t>(i)) return false;
  return true;
}

}  // namespace

// A piece may hold at least 4 units: the longest UTF-8 character is 4 bytes, so a cut between
// characters still leaves something in the piece and the loops move on.
SystemCodePage::SystemCodePage(UINT codePage, std::size_t maxPiece)
    : codePage_(codePage),
      maxPiece_(std::clamp<std::size_t>(maxPiece, 4, INT_MAX)),
      utf8_(EffectiveCodePage(codePage) == CP_UTF8),
      doubleByte_(false) {
  CPINFO info{};
  if (!utf8_ && ::GetCPInfo(codePage, &info)) doubleByte_ = info.MaxCharSize > 1;
  keepsAscii_ = DecodesAsciiAsItIs(codePage);
}

std::u16string SystemCodePage::Decode(std::string_view bytes) const {
  // No code page makes more UTF-16 units than it had bytes.
  std::u16string text(bytes.size(), u'\0');
  text.resize(DecodeInto(bytes, text.data()));
  return text;
}

// `out` needs room for bytes.size() units. Empty input makes no call, as the system refuses a zero
// length.
std::size_t SystemCodePage::DecodeInto(std::string_view bytes, char16_t* out) const {
  std::size_t written = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = DecodePieceEnd(bytes, start);
    const int units = ::MultiByteToWideChar(codePage_, 0, bytes.data() + start, static_cast<int>(end - start),
                                            reinterpret_cast<wchar_t*>(out + written),
                                            static_cast<int>(std::min<std::size_t>(bytes.size() - written, INT_MAX)));
    written += static_cast<std::size_t>(std::max(units, 0));
    start = end;
  }
  return written;
}

ByteString SystemCodePage::Encode(std::u16string_view text) const {
  ByteString bytes;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = EncodePieceEnd(text, start);
    const auto* piece = reinterpret_cast<const wchar_t*>(text.data() + start);
    const int length = static_cast<int>(end - start);
    // The last two arguments must be null for UTF-8, or the call fails.
    const int needed = ::WideCharToMultiByte(codePage_, 0, piece, length, nullptr, 0, nullptr, nullptr);
    if (needed > 0) {
      const std::size_t offset = bytes.size();
      bytes.resize(offset + static_cast<std::size_t>(needed));
      const int made =
          ::WideCharToMultiByte(codePage_, 0, piece, length, bytes.data() + offset, needed, nullptr, nullptr);
      bytes.resize(offset + static_cast<std::size_t>(std::max(made, 0)));
    }
    start = end;
  }
  return bytes;
}

// A piece must not end inside a character, or both pieces would decode it wrongly.
std::size_t SystemCodePage::DecodePieceEnd(std::string_view bytes, std::size_t start) const {
  const std::size_t limit = start + std::min(bytes.size() - start, maxPiece_);
  if (limit == bytes.size()) return limit;
  if (utf8_) {
    // Backs up, three bytes at most, while the next piece would begin with a continuation byte.
    // With limit 4 and "abc" before E2 82 AC, byte 4 is 82 and byte 3 is E2, so the cut is at 3.
    std::size_t end = limit;
    while (end > limit - 3 && IsUtf8Continuation(bytes[end])) --end;
    return end;
  }
  if (!doubleByte_) return limit;
  // Lead and trail bytes overlap in double-byte code pages: only a walk from a known boundary tells them apart.
  std::size_t end = start;
  while (true) {
    // With limit 4, a single byte and then double ones step to 1, 3 and 5; 5 is too far, so the
    // piece ends at 3.
    const std::size_t step = ::IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(bytes[end])) ? 2 : 1;
    if (end + step > limit) break;
    end += step;
  }
  return end;
}

std::size_t SystemCodePage::EncodePieceEnd(std::u16string_view text, std::size_t start) const {
  const std::size_t limit = start + std::min(text.size() - start, maxPiece_);
  // A pair split here would be converted as two lone halves, so the high one moves to the next
  // piece.
  if (limit < text.size() && IsHighSurrogate(text[limit - 1])) return limit - 1;
  return limit;
}

}  // namespace kelp
