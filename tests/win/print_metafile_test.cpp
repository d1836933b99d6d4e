// The Print command printed into enhanced metafiles, one for each page: the
// pages, where every line lands, the font, the job's title, and the margins
// kept for the next job.
#include <windows.h>

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/display/printing.h"
#include "platform/guards.h"
#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

// One text record: the reference point passed to the drawing call, and the characters drawn there.
struct PrintedText {
  int x = 0, y = 0;
  std::wstring text;
};

// Texts and fonts stay in the order they were recorded, so the first text is the page's first
// drawn piece.
struct RecordedPage {
  std::vector<PrintedText> texts;
  std::vector<LOGFONTW> fonts;
};

// What the printer was asked to do, kept by the test after the job's device is gone.
struct Recording {
  std::vector<std::wstring> titles;  // one per job started
  int ended = 0;
  int aborted = 0;
  std::vector<RecordedPage> pages;
  // Compared with the number of finished pages, which is never negative, so -1 refuses nothing.
  int failStartOfPage = -1;  // the index of the page whose start the printer refuses
};

// The records of one page's metafile that show what was drawn.
RecordedPage ReadPage(HENHMETAFILE metafile) {
  RecordedPage page;
  // The call with a null buffer returns the size needed; the second one fills the buffer.
  std::vector<BYTE> bits(::GetEnhMetaFileBits(metafile, 0, nullptr));
  ::GetEnhMetaFileBits(metafile, static_cast<UINT>(bits.size()), bits.data());
  // The records follow one another with different lengths, each giving its own in nSize. The
  // condition makes sure a whole record header is left before it is read.
  for (std::size_t at = 0; at + sizeof(EMR) <= bits.size();) {
    const auto* record = reinterpret_cast<const EMR*>(bits.data() + at);
    // A length of zero would leave the position unchanged and the loop would not end.
    if (record->nSize == 0) break;
    if (record->iType == EMR_EXTTEXTOUTW) {
      const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
      // offString counts from the start of the record, not of the text structure inside it. The
      // length comes from nChars, so no terminating NUL is relied on.
      const auto* chars = reinterpret_cast<const wchar_t*>(bits.data() + at + text->emrtext.offString);
      page.texts.push_back({text->emrtext.ptlReference.x, text->emrtext.ptlReference.y,
                            std::wstring(chars, text->emrtext.nChars)});
    } else if (record->iType == EMR_EXTCREATEFONTINDIRECTW) {
      page.fonts.push_back(reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record)->elfw.elfLogFont);
    }
    at += record->nSize;
  }
  return page;
}

// A printer whose pages are metafiles over a memory DC of the screen's kind.
class MetafilePrinter final : public PrintDevice {
 public:
  // The recording is held by reference and must outlive the device, as the fixture's member does.
  // The memory DC gives each metafile its resolution, which is why the tests compute their
  // positions from the screen's DPI.
  explicit MetafilePrinter(Recording& recording) : recording_(recording), reference_(::CreateCompatibleDC(nullptr)) {}
  ~MetafilePrinter() override { DropPage(); }

  // Between pages the caller gets the memory DC, so it can measure before the first page starts;
  // during a page it gets the metafile's DC, so the drawing is recorded.
  HDC Dc() override { return page_ ? page_ : reference_.get(); }
  bool StartJob(const std::wstring& title) override {
    recording_.titles.push_back(title);
    return true;
  }
  bool StartPage() override {
    // The count of finished pages is the index of the one about to start: with 1 the first page is
    // recorded and the second refused.
    if (static_cast<int>(recording_.pages.size()) == recording_.failStartOfPage) return false;
    page_ = ::CreateEnhMetaFileW(reference_.get(), nullptr, nullptr, nullptr);
    return page_ != nullptr;
  }
  bool EndPage() override {
    // Closing the metafile ends its DC, so page_ is cleared at once, before any return; otherwise
    // DropPage would close the same handle again.
    const HENHMETAFILE metafile = ::CloseEnhMetaFile(page_);
    page_ = nullptr;
    if (!metafile) return false;
    recording_.pages.push_back(ReadPage(metafile));
    ::DeleteEnhMetaFile(metafile);
    return true;
  }
  bool EndJob() override {
    ++recording_.ended;
    return true;
  }
  void AbortJob() override {
    ++recording_.aborted;
    DropPage();
  }

 private:
  // Throws away a page that was started but not ended, without recording it. With no page open it
  // does nothing, so the destructor may run it after an abort.
  void DropPage() {
    if (page_) ::DeleteEnhMetaFile(::CloseEnhMetaFile(page_));
    page_ = nullptr;
  }

  Recording& recording_;
  MemoryDC reference_;
  HDC page_ = nullptr;
};

int ScreenDpiY() {
  MemoryDC dc(::CreateCompatibleDC(nullptr));
  return ::GetDeviceCaps(dc.get(), LOGPIXELSY);
}
int ScreenDpiX() {
  MemoryDC dc(::CreateCompatibleDC(nullptr));
  return ::GetDeviceCaps(dc.get(), LOGPIXELSX);
}

// In hundredths of a millimetre: 210 by 297 mm.
constexpr PaperSize kA4{21000, 29700};

class PrintTest : public MainFormTest {
 protected:
  // Margins left out take the PageMargins defaults, which the tests below expect to be 2000 on
  // each side, or 20 mm.
  PageSetupChoice A4(PageMargins margins = {}) const {
    return {margins, PageUnits::HundredthsOfMillimetre, kA4};
  }

  // Prints the text through the command, on A4 with these margins.
  void Print(const std::wstring& text, PageMargins margins = {}) {
    // Starts the form only once, so a test can print several times in the same window.
    if (!form_) Start();
    form().Memo().SetText(text);
    // Each print uses up one printer and one page setup, so both are queued before the command
    // runs.
    dialogs_.printers.push_back(std::make_unique<MetafilePrinter>(recording_));
    dialogs_.pageSetups.push_back(A4(margins));
    form().Perform(Command::PrintBt);
  }

  // The printing font's width and height of a run, at the device's resolution.
  SIZE Extent(const std::wstring& run) {
    // Rebuilds the editor's font at the device's resolution, so the expected sizes come from the
    // same face, style, charset and point size as the print. The selection is declared last and
    // therefore ends before the font and the DC do.
    MemoryDC dc(::CreateCompatibleDC(nullptr));
    Font font(ScreenDpiY());
    const Font& editor = form().View().EditorFont();
    font.SetName(editor.Name());
    font.SetStyle(editor.Style());
    font.SetCharset(editor.Charset());
    font.SetSize(editor.Size());
    SelectedObject selected(dc.get(), font.Handle());
    SIZE size{};
    ::GetTextExtentPoint32W(dc.get(), run.c_str(), static_cast<int>(run.size()), &size);
    return size;
  }

  int Pixels(int value, int dpi) const { return PageUnitsToPixels(value, dpi, PageUnits::HundredthsOfMillimetre); }

  std::vector<PrintedText> AllTexts() const {
    std::vector<PrintedText> all;
    for (const RecordedPage& page : recording_.pages) all.insert(all.end(), page.texts.begin(), page.texts.end());
    return all;
  }

  Recording recording_;
};

std::wstring NumberedLines(int count) {
  std::wstring text;
  for (int i = 1; i <= count; ++i) text += L"line " + std::to_wstring(i) + (i < count ? L"\r\n" : L"");
  return text;
}

TEST_F(PrintTest, FillsPagesFromTheTopMarginAndBreaksBeforeTheBottomOne) {
  Print(NumberedLines(300));
  ASSERT_EQ(recording_.titles.size(), 1u);
  EXPECT_EQ(recording_.ended, 1);
  EXPECT_EQ(recording_.aborted, 0);
  EXPECT_TRUE(dialogs_.asked.empty());
  ASSERT_GE(recording_.pages.size(), 2u);

  const int dpiX = ScreenDpiX(), dpiY = ScreenDpiY();
  const int left = Pixels(2000, dpiX), top = Pixels(2000, dpiY), bottom = Pixels(2000, dpiY);
  const int paperHeight = Pixels(kA4.height, dpiY);
  const int h = Extent(L"X").cy;
  ASSERT_GT(h, 0);
  int line = 1;
  for (const RecordedPage& page : recording_.pages) {
    ASSERT_FALSE(page.texts.empty());
    // The position restarts at the top margin on each page, while the line number runs on across
    // pages.
    for (std::size_t i = 0; i < page.texts.size(); ++i) {
      const PrintedText& t = page.texts[i];
      EXPECT_EQ(t.text, L"line " + std::to_wstring(line++));
      EXPECT_EQ(t.x, left);
      EXPECT_EQ(t.y, top + static_cast<int>(i) * h);
      EXPECT_LE(t.y + h, paperHeight - bottom);
    }
  }
  // Counting began at 1 and went up once for each of the 300 lines, so none was lost or printed
  // twice at a page break.
  EXPECT_EQ(line, 301);
  // A full page: one more line would have reached the bottom margin.
  const int lastY = recording_.pages[0].texts.back().y;
  // lastY is the upper edge of the last line, so lastY + h is its lower edge and lastY + 2 * h
  // that of the line which moved to the next page.
  EXPECT_GE(lastY + 2 * h, paperHeight - bottom);
}

TEST_F(PrintTest, AFullPageOfLinesPrintsOnePageWithoutAnEmptyOneAfterIt) {
  Print(NumberedLines(300));
  ASSERT_GE(recording_.pages.size(), 2u);
  // Measured instead of fixed, since the lines on a page depend on the screen's DPI and the
  // editor's font.
  const int perPage = static_cast<int>(recording_.pages[0].texts.size());

  const struct {
    int lines;
    std::size_t pages;
  } cases[] = {{perPage, 1}, {perPage + 1, 2}, {2 * perPage, 2}, {1, 1}};
  for (const auto& c : cases) {
    // Every print adds to the same recording, so it is emptied to make the counts belong to this
    // case.
    recording_ = {};
    Print(NumberedLines(c.lines));
    EXPECT_EQ(recording_.pages.size(), c.pages) << c.lines;
    EXPECT_EQ(recording_.ended, 1);
    EXPECT_EQ(AllTexts().size(), static_cast<std::size_t>(c.lines));
  }
}

TEST_F(PrintTest, BreaksALongLineAfterSpacesAndKeepsEveryCharacter) {
  std::wstring words;
  for (int i = 0; i < 60; ++i) words += L"word" + std::to_wstring(i) + L" ";
  const std::wstring longWord(400, L'W');
  Print(words + L"\r\n\r\n" + longWord);
  ASSERT_EQ(recording_.ended, 1);
  // The paper's width less the left and right margins: no piece may be wider.
  const int width = Pixels(kA4.width, ScreenDpiX()) - 2 * Pixels(2000, ScreenDpiX());
  const std::vector<PrintedText> texts = AllTexts();
  std::wstring joined;
  std::size_t wordPieces = 0;
  for (const PrintedText& t : texts) {
    joined += t.text;
    EXPECT_EQ(t.x, Pixels(2000, ScreenDpiX()));
    EXPECT_LE(Extent(t.text).cx, width) << std::string(t.text.begin(), t.text.end());
    // While the joined text is no longer than the words, the piece belongs to the first line. Each
    // word ends in a space, so each of these pieces must end in one too.
    if (joined.size() <= words.size()) {
      ++wordPieces;
      EXPECT_EQ(t.text.back(), L' ');  // broken after a space, which stays on the upper piece
    }
  }
  EXPECT_EQ(joined, words + longWord);  // the empty line is drawn as nothing, but takes its height
  EXPECT_GT(wordPieces, 1u);
  EXPECT_GT(texts.size(), wordPieces + 1);  // the long word in pieces too
  // The empty line between them leaves one line height free.
  const int h = Extent(L"X").cy;
  const PrintedText& lastWords = texts[wordPieces - 1];
  const PrintedText& firstOfWord = texts[wordPieces];
  // Two line heights: one for the last line of words itself and one for the empty line.
  EXPECT_EQ(firstOfWord.y - lastWords.y, 2 * h);
}

TEST_F(PrintTest, ExpandsTabsAndUsesTheEditorsPointSize) {
  Print(L"a\tb\r\n\tc");
  ASSERT_EQ(recording_.pages.size(), 1u);
  const RecordedPage& page = recording_.pages[0];
  ASSERT_EQ(page.texts.size(), 2u);
  EXPECT_EQ(page.texts[0].text, L"a       b");
  EXPECT_EQ(page.texts[1].text, L"        c");
  ASSERT_FALSE(page.fonts.empty());
  const Font& editor = form().View().EditorFont();
  // A negative lfHeight asks for the character height without internal leading. Points are 1/72
  // inch, so 10 points at 96 DPI would be -13.
  EXPECT_EQ(page.fonts[0].lfHeight, -::MulDiv(editor.Size(), ScreenDpiY(), 72));
  EXPECT_EQ(std::wstring(page.fonts[0].lfFaceName), editor.Name());
}

TEST_F(PrintTest, TitlesTheJobWithTheFileNameOrTheProgramName) {
  Print(L"unnamed");
  const std::wstring path = WriteFile(L"named.txt", "named");
  dialogs_.openChoices.push_back(FileChoice{path, 1});
  form().Doc().OpenBtClick();
  // Queued by hand, because Print would replace the text of the file just opened.
  dialogs_.printers.push_back(std::make_unique<MetafilePrinter>(recording_));
  dialogs_.pageSetups.push_back(A4());
  form().Perform(Command::PrintBt);
  EXPECT_EQ(recording_.titles, (std::vector<std::wstring>{L"Kelp_file", path}));
}

TEST_F(PrintTest, CancellingEitherDialogOrAnEmptyTextPrintsNothing) {
  Start();
  form().Perform(Command::PrintBt);  // empty text: no dialog at all
  EXPECT_EQ(dialogs_.printDialogs, 0);

  form().Memo().SetText(L"text");
  // No printer is queued, which the scripted dialog treats as a cancel; the page setup must then
  // not be asked for.
  form().Perform(Command::PrintBt);  // the print dialog cancelled
  EXPECT_EQ(dialogs_.printDialogs, 1);
  EXPECT_TRUE(dialogs_.pageSetupRequests.empty());

  dialogs_.printers.push_back(std::make_unique<MetafilePrinter>(recording_));
  // Here a printer was chosen, and the empty option cancels the second dialog. No job may start,
  // and the margins stay as they were.
  dialogs_.pageSetups.push_back(std::nullopt);
  form().Perform(Command::PrintBt);  // the page setup cancelled
  EXPECT_EQ(dialogs_.pageSetupRequests.size(), 1u);
  EXPECT_TRUE(recording_.titles.empty());
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_EQ(form().Printer().PageSetup_, PageMargins{});
}

TEST_F(PrintTest, KeepsTheChosenMarginsForTheNextJobAndTheSettingsFile) {
  Start();
  // The first setup answers in the locale's own unit, so its four numbers must be kept unchanged.
  const PageUnits units = LocalePageUnits();
  form().Memo().SetText(L"text");
  dialogs_.printers.push_back(std::make_unique<MetafilePrinter>(recording_));
  dialogs_.pageSetups.push_back(PageSetupChoice{{1000, 1500, 1200, 1700}, units, kA4});
  form().Perform(Command::PrintBt);
  ASSERT_EQ(dialogs_.pageSetupRequests.size(), 1u);
  EXPECT_EQ(dialogs_.pageSetupRequests[0].margins, PageMargins{});
  EXPECT_EQ(dialogs_.pageSetupRequests[0].units, units);
  EXPECT_EQ(form().Printer().PageSetup_, (PageMargins{1000, 1500, 1200, 1700}));

  // Margins the dialog gave in the other unit are kept in the locale's.
  const PageUnits other =
      units == PageUnits::ThousandthsOfInch ? PageUnits::HundredthsOfMillimetre : PageUnits::ThousandthsOfInch;
  dialogs_.printers.push_back(std::make_unique<MetafilePrinter>(recording_));
  dialogs_.pageSetups.push_back(PageSetupChoice{{1000, 1000, 1000, 1000}, other, kA4});
  form().Perform(Command::PrintBt);
  ASSERT_EQ(dialogs_.pageSetupRequests.size(), 2u);
  EXPECT_EQ(dialogs_.pageSetupRequests[1].margins, (PageMargins{1000, 1500, 1200, 1700}));
  // 1000 thousandths of an inch are 2540 hundredths of a millimetre; the other way, 1000 becomes
  // about 394. Which one applies depends on the locale, so the expected number is computed.
  const int converted = ConvertPageUnits(1000, other, units);
  EXPECT_EQ(form().Printer().PageSetup_, (PageMargins{converted, converted, converted, converted}));

  form().SaveSettings();
  const std::string ini = ReadFile(SettingsFilePath());
  const std::wstring wide(ini.begin(), ini.end());
  const std::wstring expected = L"MarginLeft=" + std::to_wstring(converted);
  bool found = wide.find(expected) != std::wstring::npos;
  if (!found) {
    // A UTF-16 settings file: compare without the zero bytes.
    std::wstring narrow;
    for (wchar_t c : wide)
      if (c) narrow.push_back(c);
    found = narrow.find(expected) != std::wstring::npos;
  }
  EXPECT_TRUE(found) << std::string(ini.begin(), ini.end());
}

TEST_F(PrintTest, MarginsThatLeaveNoRoomAreRefusedBeforeTheJobStarts) {
  // Each pair is larger than the paper: 11000 + 11000 is more than the width of 21000, and 15000 +
  // 15000 more than the height of 29700. The other two margins are ordinary, so only one message
  // fits.
  const struct {
    PageMargins margins;
    const wchar_t* content;
  } cases[] = {
      {{11000, 2000, 11000, 2000},
       L"The left and right margins leave no room for a character between them. Nothing was printed; please choose "
       L"smaller margins."},
      {{2000, 15000, 2000, 15000},
       L"The top and bottom margins leave no room for a line between them. Nothing was printed; please choose "
       L"smaller margins."},
  };
  for (const auto& c : cases) {
    dialogs_.asked.clear();
    Print(L"text", c.margins);
    // No title means StartJob was not reached, so the printer never saw a job.
    EXPECT_TRUE(recording_.titles.empty());
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(dialogs_.asked[0].title, L"Print");
    EXPECT_EQ(dialogs_.asked[0].instruction, L"The margins leave no room to print");
    EXPECT_EQ(dialogs_.asked[0].content, c.content);
    EXPECT_EQ(dialogs_.asked[0].icon, kIconError);
    EXPECT_EQ(form().Printer().PageSetup_, PageMargins{});  // refused margins are not kept
  }
}

TEST_F(PrintTest, APrinterThatRefusesAPageEndsTheJobByAbortingIt) {
  // Refusing page 0 fails before anything is printed, refusing page 1 after one finished page. 300
  // lines fill at least two pages, so the second start is really tried.
  for (const int failing : {0, 1}) {
    recording_ = {};
    // Set after the reset, which puts the index back to -1.
    recording_.failStartOfPage = failing;
    dialogs_.asked.clear();
    Print(NumberedLines(300));
    EXPECT_EQ(recording_.titles.size(), 1u);
    EXPECT_EQ(recording_.aborted, 1);
    EXPECT_EQ(recording_.ended, 0);
    // Only pages ended before the refusal are recorded, so their number equals the refused index.
    EXPECT_EQ(recording_.pages.size(), static_cast<std::size_t>(failing));
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(dialogs_.asked[0].instruction, L"The document was not printed");
    EXPECT_EQ(dialogs_.asked[0].content, L"The printer refused the print job, and it was cancelled.");
  }
}

}  // namespace
}  // namespace kelp::testing
