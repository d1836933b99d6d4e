#include "core/files/load_limits.h"

#include <algorithm>

namespace kelp {

LoadLimits LoadLimitsFor(std::uint64_t addressSpaceBytes) {
  // Two bytes of text per file byte, in one block: a quarter of a 32-bit space is as large a free block as can be counted on.
  const std::uint64_t byMemory = addressSpaceBytes / 8;
  return {static_cast<std::int64_t>(std::min(byMemory, kMostEditorUnits)), kMostEditorUnits};
}

bool FileTooLargeToLoad(std::int64_t fileSize, const LoadLimits& limits) { return fileSize > limits.fileBytes; }

bool TextTooLongToLoad(std::size_t units, const LoadLimits& limits) { return units > limits.textUnits; }

}  // namespace kelp
