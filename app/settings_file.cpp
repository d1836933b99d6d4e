/*
 * Converts between settings files and IniFile objects. Reading detects the encoding from the bytes
 * before parsing the text; writing serializes, encodes and hands the complete bytes to the
 * file-replacing save.
 */
#include "app/settings_file.h"

#include <windows.h>

#include "core/encoding/document_encoding.h"
#include "core/encoding/file_signature.h"
#include "core/encoding/text_decoding.h"
#include "platform/files/file_reading.h"
#include "platform/files/safe_save.h"

namespace kelp {

IniFile ReadSettingsFile(const std::wstring& path, const AnsiCodePage& ansi) {
  auto bytes = ReadFileDenyWrite(path);
  if (!bytes) return IniFile{};
  DecodedText decoded = DecodeDetected(*bytes, DetectFileSignature(*bytes), ansi);
  return IniFile::Parse(decoded.editorText);
}

bool WriteSettingsFile(const std::wstring& path, const IniFile& ini) {
  // A read-only settings file is the user's refusal; a replacing write would not honour it everywhere.
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the read-only bit included, so without the first
  // test a file that does not exist yet would be refused.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
  const DocumentFormat utf16WithBom{TextEncoding::Utf16Le, true, LineBreakStyle::Windows};
  return SaveFileSafely(path, EncodeDocument(ini.Serialize(), utf16WithBom, Windows1252CodePage())).Succeeded();
}

}  // namespace kelp
