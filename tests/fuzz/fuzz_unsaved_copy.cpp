// The reader of copies of unsaved text under any bytes: it gives a copy
// exactly when it reports no error, and a copy it reads writes back as the
// very bytes it was read from, so nothing damaged passes for a copy.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/files/unsaved_copy.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kelp::UnsavedCopyRead read = kelp::DecodeUnsavedCopy(bytes);
  kelp::fuzz::Require(read.copy.has_value() == (read.error == kelp::UnsavedCopyError::None),
                      "a copy exactly when no error is reported");
  if (read.copy) kelp::fuzz::Require(kelp::EncodeUnsavedCopy(*read.copy) == bytes, "a copy writes back as it was read");
  return 0;
}
