#include "app/settings_file.h"

#include <windows.h>

#include "core/file_signature.h"
#include "core/text_decoding.h"
#include "platform/handles.h"
#include "platform/support.h"

namespace kelp {

IniFile ReadSettingsFile(const std::wstring& path, const AnsiCodePage& ansi) {
  auto bytes = ReadFileDenyWrite(path);
  if (!bytes) return IniFile{};
  DecodedText decoded = DecodeDetected(*bytes, DetectFileSignature(*bytes), ansi);
  return IniFile::Parse(decoded.editorText);
}

bool WriteSettingsFile(const std::wstring& path, const IniFile& ini) {
  // A read-only settings file is the user's refusal; the replacing move below would not honour it everywhere.
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
  std::u16string text = ini.Serialize();
  ByteString bytes = "\xFF\xFE";
  bytes.reserve(2 + text.size() * 2);
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  std::wstring temporary = path + L".new";
  {
    FileHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !::FlushFileBuffers(file.get())) {
      file.reset();
      ::DeleteFileW(temporary.c_str());
      return false;
    }
  }
  if (!::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ::DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace kelp
