// File sizes as the status bar and the large-file question show them.
#pragma once

#include <cstdint>
#include <string>

namespace kelp {

// "0.98KB", "953.67MB", "1.00GB" (limits are powers of ten, divisors powers of
// two), "999Bytes" below 1000; withBytes appends " (1500Bytes)" to the others.
std::u16string FormatFileSize(bool withBytes, std::int64_t size, char16_t decimalSeparator = u'.');

}  // namespace kelp
