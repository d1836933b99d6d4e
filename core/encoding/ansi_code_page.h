// The system's ANSI code page, as core sees it. The program hands core the
// platform's conversion; native tests use the Windows-1252 table below.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/encoding/text_types.h"

namespace kelp {

class AnsiCodePage {
 public:
  virtual ~AnsiCodePage() = default;
  // Every byte (or multi-byte sequence of the code page) becomes text.
  virtual std::u16string Decode(std::string_view bytes) const = 0;
  // A character the code page cannot hold becomes its substitute ("?" or a best fit).
  virtual ByteString Encode(std::u16string_view text) const = 0;

  // What a loader may assume to go faster. Either answer false is always safe.
  // Bytes below 0x80 are each the character of the same value, and never the
  // start of a longer sequence: runs of them need no conversion.
  virtual bool KeepsAscii() const { return false; }
  // Every byte is a character: the bytes may be cut anywhere.
  virtual bool SingleByte() const { return false; }
  // Decode into room for bytes.size() units (no code page makes more); returns the units written.
  virtual std::size_t DecodeInto(std::string_view bytes, char16_t* out) const;
};

// Windows-1252: the code page of western Windows systems and of Wine's default locale.
class Windows1252CodePage final : public AnsiCodePage {
 public:
  std::u16string Decode(std::string_view bytes) const override;
  ByteString Encode(std::u16string_view text) const override;
  bool KeepsAscii() const override { return true; }
  bool SingleByte() const override { return true; }
  std::size_t DecodeInto(std::string_view bytes, char16_t* out) const override;
};

}  // namespace kelp
