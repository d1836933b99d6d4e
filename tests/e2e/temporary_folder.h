// A folder of one test's own for the files it opens in the program, emptied
// when it is made and removed when the test ends.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/file_bytes.h"

namespace kelp::e2e {

class TemporaryFolder {
 public:
  // Named after the suite and this process, so parallel runs keep apart.
  explicit TemporaryFolder(const std::wstring& tag) {
    wchar_t base[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH + 1, base);
    path_ = std::filesystem::path(base) / (L"kelp-e2e-" + tag + L"-" + std::to_wstring(::GetCurrentProcessId()));
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  std::filesystem::path Write(const std::wstring& name, const std::string& bytes) const {
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  static std::string Read(const std::filesystem::path& file) { return ReadAll(file); }

 private:
  std::filesystem::path path_;
};

}  // namespace kelp::e2e
