#include "platform/shell/machine_identifier.h"

#include <windows.h>

#include "core/about/about_texts.h"
#include "platform/text/system_code_page.h"

namespace kelp {

std::string GetVolumeSerialText() {
  // Room for the longest path the call may give, its terminating zero included;
  // a larger result means the buffer was too small and nothing was written.
  wchar_t temp[MAX_PATH + 2] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 2, temp);
  if (length == 0 || length >= MAX_PATH + 2) return VolumeSerialText(std::nullopt);
  const std::u16string root = VolumeRootOf(std::u16string(temp, temp + length));
  if (root.empty()) return VolumeSerialText(std::nullopt);
  const std::wstring rootPath(root.begin(), root.end());
  DWORD serial = 0;
  if (!::GetVolumeInformationW(rootPath.c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
    return VolumeSerialText(std::nullopt);
  return VolumeSerialText(serial);
}

std::optional<ByteString> ComputerNameBytes() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  if (!::GetComputerNameW(name, &length)) return std::nullopt;
  return SystemCodePage().Encode(std::u16string(name, name + length));
}

ByteString BuildMachineIdentifier() { return ScrambleMachineIdentifier(GetVolumeSerialText(), ComputerNameBytes()); }

}  // namespace kelp
