// The system's ANSI code page, through the system's own conversions.
#pragma once

#include <windows.h>

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/encoding/ansi_code_page.h"

namespace kelp {

class SystemCodePage final : public AnsiCodePage {
 public:
  // The system calls take int lengths, so longer inputs go in pieces of at most
  // maxPiece units, cut between characters. codePage is for tests of other code pages.
  explicit SystemCodePage(UINT codePage = CP_ACP, std::size_t maxPiece = INT_MAX);

  std::u16string Decode(std::string_view bytes) const override;
  ByteString Encode(std::u16string_view text) const override;
  bool KeepsAscii() const override { return keepsAscii_; }
  bool SingleByte() const override { return !utf8_ && !doubleByte_; }
  std::size_t DecodeInto(std::string_view bytes, char16_t* out) const override;

 private:
  std::size_t DecodePieceEnd(std::string_view bytes, std::size_t start) const;
  std::size_t EncodePieceEnd(std::u16string_view text, std::size_t start) const;

  UINT codePage_;
  std::size_t maxPiece_;
  bool utf8_;
  bool doubleByte_;
  bool keepsAscii_ = false;
};

}  // namespace kelp
