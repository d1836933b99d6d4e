// The settings file with chosen values of [Miscellaneous] for one test, the
// file as it was put back afterwards. Made before the KelpDriver, so that the
// program has closed, and written its own settings, by the time it goes.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/about/scrambled_store.h"
#include "tests/e2e/kelp_driver.h"
#include "tests/file_bytes.h"

namespace kelp::e2e {

class StoredSettings {
 public:
  // `miscellaneous`: lines such as "Ontop=1\r\n".
  explicit StoredSettings(const std::string& miscellaneous) {
    std::error_code ignored;
    if (std::filesystem::exists(file_, ignored)) before_ = ReadAll(file_);
    std::filesystem::create_directories(file_.parent_path(), ignored);
    std::ofstream(file_, std::ios::binary) << "[" << DecodeConstant(ScrambledRole::ProgramName)
                                           << "]\r\nVersion=043000\r\n[Miscellaneous]\r\n" << miscellaneous;
  }
  ~StoredSettings() {
    std::error_code ignored;
    if (before_) std::ofstream(file_, std::ios::binary) << *before_;
    else std::filesystem::remove(file_, ignored);
  }
  StoredSettings(const StoredSettings&) = delete;
  StoredSettings& operator=(const StoredSettings&) = delete;

 private:
  std::filesystem::path file_ = SettingsFile();
  std::optional<std::string> before_;
};

}  // namespace kelp::e2e
