// The only program the launcher tests let Kelp start: it writes the command
// line it was given and the arguments the C runtime parses from it, UTF-8,
// one a line, to the file named by KELP_LAUNCH_RECORD, and ends. The file
// appears whole (written aside, then renamed) and closes with the line
// "<end>", so a reader can tell a whole record from one still on its way.
#include <windows.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
  if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.pop_back();
  return bytes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  wchar_t target[MAX_PATH * 2] = {};
  if (!::GetEnvironmentVariableW(L"KELP_LAUNCH_RECORD", target, MAX_PATH * 2)) return 2;
  std::string record = Utf8(::GetCommandLineW()) + "\n";
  for (int i = 1; i < argc; ++i) record += Utf8(argv[i]) + "\n";
  record += "<end>\n";
  const std::wstring aside = std::wstring(target) + L".part";
  HANDLE file = ::CreateFileW(aside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  ::WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  ::CloseHandle(file);
  return ::MoveFileExW(aside.c_str(), target, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
