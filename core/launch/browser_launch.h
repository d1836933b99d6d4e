// How the browser button and the About window's links start the browser: the
// address taken from a selection, and the browser's command line, found in
// the registry, with the address put in the place of its placeholder. The
// address comes from the user's text, so it is escaped until it can be
// nothing but one argument.
#pragma once

#include <string>
#include <string_view>

namespace kelp {

// The selection as an address for the browser: trimmed, "http://" put in
// front when it begins with no scheme, and empty when it names no host (the
// browser then opens its start page).
std::u16string BrowserAddress(std::u16string_view selection);

// `"`, space, `|`, control characters and a `%` that starts no escape
// percent-encoded, so that the address can neither close a quotation, nor
// split into arguments, nor pass for a placeholder.
std::u16string EncodeCommandLineAddress(std::u16string_view address);

// One argument in quotation marks as the system's command-line rule reads it
// back: backslashes right before the closing mark are doubled, so that a
// trailing backslash does not escape it. The argument holds no `"`.
std::u16string QuoteArgument(std::u16string_view argument);

// The system's side of SplitCommandLine.
class ProgramLookup {
 public:
  virtual ~ProgramLookup() = default;
  // Environment variables expanded and the result trimmed; unchanged on failure.
  virtual std::u16string ExpandEnvironmentText(std::u16string_view text) const = 0;
  // The file in the system folder, else in the Windows folder, else empty.
  virtual std::u16string FindInSystemFolders(std::u16string_view fileName) const = 0;
};

// An empty program starts nothing.
struct CommandLineParts {
  std::u16string program;
  std::u16string parameters;

  friend bool operator==(const CommandLineParts&, const CommandLineParts&) = default;
};

// The program of an association's command line (up to its first ".exe")
// and its parameters with the encoded address put in the first placeholder
// ("%1", "%L", ...) and every further placeholder removed with its quotation
// marks; without a placeholder the address is appended as one quoted
// argument. A command with no program to run starts nothing, whatever the
// address is.
CommandLineParts SplitCommandLine(std::u16string_view command, std::u16string_view address,
                                  const ProgramLookup& lookup);

}  // namespace kelp
