// The names, folder name, title and web endpoints of the program, kept only
// in scrambled form and decoded where they are used, each time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/encoding/ansi_code_page.h"
#include "core/encoding/text_types.h"

namespace kelp {

enum class ScrambledRole {
  ProgramName,
  MakerFolderName,
  ProgramTitle,
  MakerWebAddress,  // begins with the seven-character "http://", which the About label leaves out
  HomePageAddress,
  DonationPageAddress,
  ContactPageAddress,
  FirstContactQueryKey,
  SecondContactQueryKey,
  MachineIdentifierLead,
  FirstAboutLine,
  SecondAboutLine,
};

inline constexpr std::size_t kScrambledRoleCount = static_cast<std::size_t>(ScrambledRole::SecondAboutLine) + 1;

// The stored, scrambled form (the contact request sends the program name so).
std::string_view ScrambledConstant(ScrambledRole role);

ByteString DecodeConstant(ScrambledRole role);

// The decoded constant as text, through the ANSI code page as every caller needs it.
std::u16string DecodeConstantText(ScrambledRole role, const AnsiCodePage& codePage);

}  // namespace kelp
