/*
 * Makes a browser address from selected text, and a program with its parameters from a registry
 * command. SplitCommandLine encodes the address first, expands the command, cuts it after the
 * first ".exe" and then turns each `%` of the parameters into `|`. As an encoded address holds no
 * `|`, the searches that follow the insertion find only the command's own placeholders and never
 * the address's percent escapes. That is why encoding must come before the insertion.
 */
#include "core/launch/browser_launch.h"

#include <algorithm>

#include "core/launch/url_parser.h"
#include "core/tools/line_filters.h"

namespace kelp {
namespace {

constexpr std::u16string_view kHexDigits = u"0123456789ABCDEF";

std::u16string Trimmed(std::u16string_view text) { return TrimLeftSpaces(TrimRightSpaces(text)); }

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

// Needs two hex digits after position i, so a "%4" at the very end is no escape.
bool StartsEscape(std::u16string_view text, std::size_t i) {
  return i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2]);
}

// A `%` that already starts an escape is left alone, so "%20" is not escaped twice, while "100%"
// becomes "100%25".
bool NeedsEscape(std::u16string_view text, std::size_t i) {
  const char16_t c = text[i];
  if (c < 0x20 || c == 0x7F || c == u'"' || c == u' ' || c == u'|') return true;
  return c == u'%' && !StartsEscape(text, i);
}

// Only `text` is folded, and only its ASCII letters, so the needle must be given in lower case.
std::size_t FindNoCase(std::u16string_view text, std::u16string_view lowerNeedle) {
  const auto found = std::search(text.begin(), text.end(), lowerNeedle.begin(), lowerNeedle.end(),
                                 [](char16_t a, char16_t b) { return (a >= u'A' && a <= u'Z' ? a + 32 : a) == b; });
  return found == text.end() ? std::u16string_view::npos : static_cast<std::size_t>(found - text.begin());
}

bool HasFolderPart(std::u16string_view path) { return path.find_first_of(u"\\:") != std::u16string_view::npos; }

// The command-line rule for a quoted argument: backslashes right before a
// closing quotation mark are doubled, so that they do not escape it.
std::u16string BeforeClosingQuote(std::u16string_view argument) {
  std::u16string text(argument);
  const std::size_t lastOther = text.find_last_not_of(u'\\');
  // An argument made of backslashes alone has no other character, so all of them count as
  // trailing. `a\` has one and becomes `a\\`.
  const std::size_t trailing = text.size() - (lastOther == std::u16string::npos ? 0 : lastOther + 1);
  return text.append(trailing, u'\\');
}

// Removes the placeholder at `at` up to the next quotation mark (kept, or
// taken with it when `withClosingQuote`), else up to the next space, else to
// the end.
void RemovePlaceholder(std::u16string& parameters, std::size_t at, bool withClosingQuote) {
  std::size_t end = parameters.find(u'"', at + 1);
  if (end != std::u16string::npos) {
    if (withClosingQuote) ++end;
  } else {
    // Without a space find gives npos, which min turns into the end of the text.
    end = std::min(parameters.find(u' ', at + 1), parameters.size());
  }
  parameters.erase(at, end - at);
}

}  // namespace

std::u16string QuoteArgument(std::u16string_view argument) {
  std::u16string quoted(1, u'"');
  quoted += BeforeClosingQuote(argument);
  quoted += u'"';
  return quoted;
}

std::u16string BrowserAddress(std::u16string_view selection) {
  std::u16string address = Trimmed(selection);
  if (address.empty()) return address;
  UrlParts parts = ParseUrl(address);
  if (parts.protocol.empty()) {
    address.insert(0, u"http://");
    parts = ParseUrl(address);
  }
  if (parts.host.empty()) address.clear();
  return address;
}

std::u16string EncodeCommandLineAddress(std::u16string_view address) {
  std::u16string encoded;
  encoded.reserve(address.size());
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (!NeedsEscape(address, i)) {
      encoded += address[i];
      continue;
    }
    // Two digits are enough, since NeedsEscape picks only characters below 0x80: `|` becomes
    // "%7C".
    encoded += u'%';
    encoded += kHexDigits[(address[i] >> 4) & 0xF];
    encoded += kHexDigits[address[i] & 0xF];
  }
  return encoded;
}

CommandLineParts SplitCommandLine(std::u16string_view command, std::u16string_view address,
                                  const ProgramLookup& lookup) {
  const std::u16string argument = EncodeCommandLineAddress(address);
  CommandLineParts parts;
  std::u16string& program = parts.program;
  std::u16string& parameters = parts.parameters;

  // Expanded before the search, so that an ".exe" inside a variable's value is found and the
  // variables' own `%` are not taken for placeholders.
  const std::u16string expanded = lookup.ExpandEnvironmentText(command);
  const std::size_t exe = FindNoCase(expanded, u".exe");
  if (exe != std::u16string::npos) {
    const std::size_t programEnd = exe + 4;
    if (programEnd == expanded.size()) {
      program = expanded;
    } else if (expanded[programEnd] == u'"' || expanded[programEnd] == u' ') {
      // `"C:\B\b.exe" -u %1` gives the program `C:\B\b.exe` and the parameters `-u %1`: the
      // quotation mark or space after ".exe" is skipped. With any other character there, both
      // parts stay empty.
      program = expanded.substr(0, programEnd);
      parameters = expanded.substr(programEnd + 1);
      if (program.starts_with(u'"')) program.erase(0, 1);
    }
    // A bare file name that the lookup does not find leaves the program empty, though parameters
    // may still be filled in below; the program alone tells whether something starts.
    if (!program.empty() && !HasFolderPart(program)) program = Trimmed(lookup.FindInSystemFolders(program));
    parameters = Trimmed(parameters);
    std::replace(parameters.begin(), parameters.end(), u'%', u'|');
  }

  if (!parameters.empty()) {
    const std::size_t first = parameters.find(u'|');
    if (first == std::u16string::npos) {
      if (!parameters.ends_with(u' ')) parameters += u' ';
      parameters += QuoteArgument(argument);
    } else {
      RemovePlaceholder(parameters, first, false);
      // A quotation mark now at this position closes the one around the placeholder, so trailing
      // backslashes must be doubled; outside quotation marks the address goes in as it is.
      const bool closedByQuote = first < parameters.size() && parameters[first] == u'"';
      parameters.insert(first, closedByQuote ? BeforeClosingQuote(argument) : argument);
      // Ends because every pass erases at least the `|` it found. For `"|2"` the removal takes the
      // closing mark too, and the line after it takes the opening one.
      for (std::size_t further; (further = parameters.find(u'|')) != std::u16string::npos;) {
        RemovePlaceholder(parameters, further, true);
        if (further > 0 && parameters[further - 1] == u'"') parameters.erase(further - 1, 1);
      }
    }
    parameters = Trimmed(parameters);
  } else if (!program.empty() && !argument.empty()) {
    parameters = QuoteArgument(argument);
  }
  // Without a program nothing starts: the address is never run in its place,
  // even when it names a program.
  return parts;
}

}  // namespace kelp
