// The "mailto:" address of the mail button: to the selected recipient, or
// with the whole text as the message, the file's name as the subject. Only
// the recipient the user selected is left as written; everything else is
// percent-encoded, so no file name or text adds a recipient or a field.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelp {

// Longer addresses lose their recipient or body and keep only the subject,
// cut to whole characters if even that is too long. Wine's shell fails on an
// address of 996 characters and overruns a buffer from 997 on, ending the
// program; it also cuts or drops the address once the mail program's command
// line with it passes 1023 characters. 720 stays clear of both, leaving 303
// characters for the program's quoted path (up to 259) and its switches.
inline constexpr std::size_t kMaxMailAddressLength = 720;

// ASCII letters and digits stay; every other character becomes the
// percent escapes of its UTF-8 bytes («€» becomes «%E2%82%AC»).
std::u16string EncodeMailtoText(std::u16string_view text);

// The length the limit is measured in: the address as a system that
// percent-encodes what a URL may not hold raw (spaces, quotes, «<>\^`{|}»,
// control and non-ASCII characters) would pass it on. A selected recipient
// keeps such characters, and one of them may grow ninefold.
std::size_t EscapedAddressLength(std::u16string_view address);

// The file name of `path` without folder and extension, encoded.
std::u16string MailSubject(std::u16string_view path);

// With a non-blank selection: the trimmed selection (given "mailto:" in
// front unless it begins with it, `"`, spaces and control characters
// percent-encoded) and the subject. Otherwise the subject and the whole
// text as the body. Never longer than kMaxMailAddressLength.
std::u16string BuildMailAddress(std::u16string_view fileName, std::u16string_view selection,
                                std::u16string_view text);

}  // namespace kelp
