// The system's ANSI code page, as core sees it. The program hands core the
// platform's conversion; native tests use the Windows-1252 table below.
#pragma once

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
};

// Windows-1252: the code page of western Windows systems and of Wine's default locale.
class Windows1252CodePage final : public AnsiCodePage {
 public:
  std::u16string Decode(std::string_view bytes) const override;
  ByteString Encode(std::u16string_view text) const override;
};

}  // namespace kelp
