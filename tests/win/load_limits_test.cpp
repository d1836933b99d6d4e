// Files too large for the editor: refused before they are read when their size
// says so, after decoding when their line breaks make the text too long, and
// a load that runs out of memory half-way. The limits are lowered, as no test
// can make a file of gigabytes.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "tests/win/main_form_fixture.h"

namespace {

// Allocations of at least this many bytes fail while a test sets it lower.
std::atomic<std::size_t> failingAllocationSize{SIZE_MAX};

}  // namespace

// Every allocation of this test program comes here, so that a load meets a real std::bad_alloc.
void* operator new(std::size_t size) {
  if (size >= failingAllocationSize.load(std::memory_order_relaxed)) throw std::bad_alloc();
  while (true) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

namespace kelp::testing {
namespace {

class FailingAllocations {
 public:
  explicit FailingAllocations(std::size_t from) { failingAllocationSize = from; }
  ~FailingAllocations() { failingAllocationSize = SIZE_MAX; }
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
};

struct Route {
  const char* label;
  int typeIndex;  // the Open dialog's file type; 0 loads as a dropped or recent file does
};

const Route kRoutes[] = {{"open, autodetect", 1}, {"open, forced utf8", 3}, {"load file", 0}};

class LoadLimitsTest : public MainFormTest, public ::testing::WithParamInterface<Route> {
 protected:
  // The document every case starts from, and must keep when a file is refused before it is read.
  void StartWithKept() {
    kept_ = WriteFile(L"kept.txt", "kept");
    Start({kept_});
  }

  void Load(const std::wstring& path) {
    if (GetParam().typeIndex == 0) {
      form().Doc().LoadFile(path);
      return;
    }
    dialogs_.openChoices.push_back(FileChoice{path, GetParam().typeIndex});
    form().Doc().OpenBtClick();
  }

  void ExpectOneError(const std::wstring& instruction, const std::wstring& content) {
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(dialogs_.asked[0].title, L"Open file");
    EXPECT_EQ(dialogs_.asked[0].instruction, instruction);
    EXPECT_EQ(dialogs_.asked[0].content, content);
    EXPECT_EQ(dialogs_.asked[0].icon, kIconError);
    EXPECT_EQ(dialogs_.asked[0].buttons, kButtonOk);
  }

  void ExpectKeptDocument() {
    EXPECT_EQ(form().Memo().Text(), L"kept");
    EXPECT_EQ(form().Doc().FileName(), kept_);
    EXPECT_EQ(form().PanelText(3).rfind(L"File: \"kept.txt\" (", 0), 0u) << form().PanelText(3);
  }

  void ExpectEmptyUnnamedDocument() {
    EXPECT_TRUE(form().Memo().Empty());
    EXPECT_FALSE(form().Memo().Modified());
    EXPECT_TRUE(form().Doc().FileName().empty());
    EXPECT_EQ(form().PanelText(3), L"File: <no name> ()");
  }

  std::wstring kept_;
};

TEST_P(LoadLimitsTest, FileOverTheLimitIsRefusedAndTheDocumentKeptOneAtTheLimitOpens) {
  std::wstring big = WriteFile(L"big.txt", "123456789");
  std::wstring full = WriteFile(L"full.txt", "12345678");
  StartWithKept();
  form().Doc().loadLimits = {8, 100};
  Load(big);
  ExpectOneError(L"The file is too large to open",
                 L"File \"big.txt\" is 9Bytes; the largest file that can be opened is 8Bytes.");
  ExpectKeptDocument();
  EXPECT_EQ(ReadFile(big), "123456789");

  dialogs_.asked.clear();
  Load(full);
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_EQ(form().Memo().Text(), L"12345678");
}

// A lone LF becomes CR LF: the text is longer than the file, and only its decoding tells by how much.
TEST_P(LoadLimitsTest, TextLongerThanTheEditorHoldsLeavesTheDocumentEmptyAndUnnamed) {
  std::wstring path = WriteFile(L"lf.txt", "a\nb\nc\nd\n");
  StartWithKept();
  form().Doc().loadLimits = {100, 11};
  Load(path);
  ExpectOneError(L"The file is too large to open",
                 L"The text of file \"lf.txt\" takes 12 characters, each line break counted as two; the editor holds "
                 L"at most 11. The document is left empty.");
  ExpectEmptyUnnamedDocument();
  EXPECT_EQ(ReadFile(path), "a\nb\nc\nd\n");

  dialogs_.asked.clear();
  form().Doc().loadLimits.textUnits = 12;
  Load(path);
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_EQ(form().Memo().Text(), L"a\r\nb\r\nc\r\nd\r\n");
}

// The text is reserved in one block of about twice the file's size; the blocks read are far smaller.
TEST_P(LoadLimitsTest, MemoryRunningOutLeavesTheDocumentEmptyAndUnnamed) {
  const std::string bytes(4 << 20, 'a');
  std::wstring path = WriteFile(L"big.txt", bytes);
  StartWithKept();
  {
    FailingAllocations failing(6 << 20);
    Load(path);
  }
  ExpectOneError(L"Not enough memory to open the file",
                 L"There is not enough memory for the text of file \"big.txt\" (4.00MB (4194304Bytes)). The document "
                 L"is left empty. Close other programs and try again.");
  ExpectEmptyUnnamedDocument();
  EXPECT_EQ(ReadFile(path), bytes);

  // Nothing is left behind: the same file opens once there is memory.
  dialogs_.asked.clear();
  Load(path);
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_EQ(form().Memo().TextLength(), 4 << 20);
}

INSTANTIATE_TEST_SUITE_P(Routes, LoadLimitsTest, ::testing::ValuesIn(kRoutes), LabelName());

TEST_F(MainFormTest, TheWindowTakesItsLimitsFromTheProcess) {
  Start();
  if constexpr (sizeof(void*) < 8) GTEST_SKIP() << "a 64-bit process's limits";
  // Every file whose units fit the editor's positions.
  EXPECT_EQ(form().Doc().loadLimits.fileBytes, 2147483647);
  EXPECT_EQ(form().Doc().loadLimits.textUnits, 2147483647u);
}

}  // namespace
}  // namespace kelp::testing
