#include "platform/files/wipe_file.h"

#include <array>
#include <random>
#include <string_view>

#include "platform/handles.h"

namespace kelp {
namespace {

using Block = std::array<char, kWipeBlockSize>;

// Each pass gets a block of its own from the system's random source, so that
// the three patterns cannot be told from the time of the wipe.
void FillRandom(Block& block, std::random_device& random) {
  for (std::size_t i = 0; i < block.size(); i += sizeof(unsigned)) {
    const unsigned value = random();
    for (std::size_t b = 0; b < sizeof(unsigned) && i + b < block.size(); ++b)
      block[i + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
  }
}

bool OverwritePass(HANDLE file, const Block& block, std::uint64_t& written, std::uint64_t total,
                   const WipeProgress& progress, const FileWriter& write) {
  LARGE_INTEGER length{};
  if (!::GetFileSizeEx(file, &length)) return false;
  if (!::SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) return false;
  for (std::uint64_t remaining = static_cast<std::uint64_t>(length.QuadPart); remaining > 0;) {
    const std::size_t count = remaining < block.size() ? static_cast<std::size_t>(remaining) : block.size();
    if (write(file, std::string_view(block.data(), count)) != ERROR_SUCCESS) return false;
    remaining -= count;
    written += count;
    if (progress) progress(written, total);
  }
  return ::FlushFileBuffers(file) != FALSE;
}

}  // namespace

bool WipeFile(const std::wstring& path, const WipeProgress& progress, const FileWriter& write) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      (attributes & FILE_ATTRIBUTE_READONLY))
    ::SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));

  FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER length{};
  if (!::GetFileSizeEx(file.get(), &length)) return false;
  const std::uint64_t total = static_cast<std::uint64_t>(length.QuadPart) * kWipePasses;

  std::random_device random;
  Block block;
  std::uint64_t written = 0;
  for (int pass = 0; pass < kWipePasses; ++pass) {
    FillRandom(block, random);
    if (!OverwritePass(file.get(), block, written, total, progress, write)) return false;
  }
  // Closed before the delete, and checked: a close that fails may not have
  // put the last pass on the disk.
  if (!::CloseHandle(file.release())) return false;
  return ::DeleteFileW(path.c_str()) != FALSE;
}

}  // namespace kelp
