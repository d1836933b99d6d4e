// The machine identifier the About window's contact request carries: built
// from the serial number of the volume that holds the temporary folder and
// the computer's name.
#pragma once

#include <optional>
#include <string>

#include "core/encoding/text_types.h"

namespace kelp {

// The temporary folder's volume serial as eight upper-case hexadecimal
// digits; "00000000" when the folder or its volume cannot be read.
std::string GetVolumeSerialText();

// The computer's NetBIOS name through the ANSI code page; nothing when it cannot be read.
std::optional<ByteString> ComputerNameBytes();

// The scrambled identifier.
ByteString BuildMachineIdentifier();

}  // namespace kelp
