// The integrity check: the build stamps kelp.exe's image checksum, the check
// passes on it, and any change to the file makes it fail.
#include <windows.h>
#include <imagehlp.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/shell/self_check.h"
#include "tests/file_bytes.h"

namespace kelp {
namespace {

namespace fs = std::filesystem;

fs::path TestProgram() {
  wchar_t path[MAX_PATH];
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

// Found from the test program's own path, so the working directory does not matter: tests run from
// out\tests look for out\tests\..\app\kelp.exe.
fs::path BuiltKelp() { return TestProgram().parent_path() / L".." / L"app" / L"kelp.exe"; }

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes the low byte first, as PE fields are stored: 0x80 becomes 80 00 00 00. The caller keeps
// at + 4 within the string, since operator[] does not check.
void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

class SelfCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    // The process id keeps two test programs running at once out of each other's folder.
    folder_ = fs::path(base) / (L"kelp-check-" + std::to_wstring(::GetCurrentProcessId()));
    fs::create_directories(folder_);
    image_ = ReadAll(BuiltKelp());
    // A fatal failure here skips the test body, so the tests may index into image_ and dereference
    // its checksum offset.
    ASSERT_GT(image_.size(), 4096u) << "kelp.exe not found beside the tests: " << BuiltKelp();
  }
  void TearDown() override {
    // With an error code, a file that cannot be deleted does not throw out of TearDown.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // A copy of kelp.exe under another name, changed by the caller first.
  std::wstring CopyOf(const std::string& bytes, const wchar_t* name = L"copy.exe") {
    WriteAll(folder_ / name, bytes);
    return (folder_ / name).wstring();
  }

  fs::path folder_;
  std::string image_;
};

TEST_F(SelfCheckTest, BuiltProgramPassesAndAnUntouchedCopyToo) {
  EXPECT_TRUE(ImageChecksumMatches(BuiltKelp().wstring()));
  EXPECT_TRUE(ImageChecksumMatches(CopyOf(image_)));
}

TEST_F(SelfCheckTest, AnyChangeToTheFileFails) {
  std::string damaged = image_;
  // XOR with a nonzero mask changes the byte whatever its value; an assignment could write what
  // was there.
  damaged[damaged.size() / 2] ^= 0x01;
  EXPECT_FALSE(ImageChecksumMatches(CopyOf(damaged, L"damaged.exe")));

  std::string unstamped = image_;
  // The content is intact here; a zeroed stamp alone has to fail the check.
  PutLe32(unstamped, *PeChecksumOffset(unstamped), 0);
  EXPECT_FALSE(ImageChecksumMatches(CopyOf(unstamped, L"unstamped.exe")));

  EXPECT_FALSE(ImageChecksumMatches(CopyOf(image_ + "tail", L"grown.exe")));
  EXPECT_FALSE(ImageChecksumMatches(CopyOf("MZ not a program", L"text.exe")));
  EXPECT_FALSE(ImageChecksumMatches((folder_ / L"missing.exe").wstring()));
}

// The build's stamp and the run-time check must agree with the system's own
// sum, odd lengths included.
TEST_F(SelfCheckTest, ComputedChecksumIsTheSystems) {
  std::string damaged = image_;
  damaged[damaged.size() / 3] ^= 0x5A;
  const struct {
    const wchar_t* name;
    std::string bytes;
  } cases[] = {
      {L"kelp.exe", image_},
      {L"tests.exe", ReadAll(TestProgram())},
      {L"odd.exe", image_ + "x"},
      {L"damaged.exe", damaged},
  };
  for (const auto& c : cases) {
    DWORD stamped = 0, system = 0;
    ASSERT_EQ(::MapFileAndCheckSumW(CopyOf(c.bytes, c.name).c_str(), &stamped, &system), DWORD{CHECKSUM_SUCCESS});
    const auto computed = PeImageChecksum(c.bytes);
    ASSERT_TRUE(computed.has_value());
    // Compared with the sum the system computes, not with the stamped field: odd.exe and
    // damaged.exe still carry the stamp of the unchanged image.
    EXPECT_EQ(*computed, system) << fs::path(c.name);
  }
}

TEST_F(SelfCheckTest, RestampedDamagedCopyPassesAgain) {
  std::string restamped = image_;
  restamped[restamped.size() / 2] ^= 0x10;
  // The old stamp is still in the field while the sum is taken, so the check passes afterwards
  // only if the sum leaves that field out.
  PutLe32(restamped, *PeChecksumOffset(restamped), *PeImageChecksum(restamped));
  EXPECT_TRUE(ImageChecksumMatches(CopyOf(restamped)));
}

TEST(PeChecksumOffset, FindsTheFieldOnlyInAPeImage) {
  std::string image(512, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  // The four bytes at 0x3C give the offset of the PE header. The checksum lies 88 bytes into it: 4
  // of signature, 20 of file header and 64 of optional header.
  PutLe32(image, 0x3C, 0x80);
  EXPECT_FALSE(PeChecksumOffset(image).has_value());  // no "PE\0\0" yet
  image.replace(0x80, 4, std::string("PE\0\0", 4));
  EXPECT_EQ(PeChecksumOffset(image), 0x80u + 88u);
  // 500 + 88 is 588, beyond the 512 bytes of the image.
  PutLe32(image, 0x3C, 500);  // the header would run past the end
  EXPECT_FALSE(PeChecksumOffset(image).has_value());
  // In 32 bits 0xFFFFFFF0 + 88 wraps to 72, which would look like an offset inside the image, so
  // the bounds test has to hold without wrapping.
  PutLe32(image, 0x3C, 0xFFFFFFF0u);
  EXPECT_FALSE(PeChecksumOffset(image).has_value());
  EXPECT_FALSE(PeChecksumOffset("MZ").has_value());
}

}  // namespace
}  // namespace kelp
