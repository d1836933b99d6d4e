// A soak of the running program: two instances sharing the clipboard, each
// editing a large document, take thousands of random actions (typing,
// selections, paste, undo, Format choices, find, Replace All, the Tools menu,
// save and reopen, and an end without saving whose unsaved text must come
// back at the next start). A model of the text follows every action that can be
// modelled; no action may crash or hang either program, every save writes
// exactly the editor's text, and no text marked as private on the clipboard
// ever comes out of a history.
//   KELP_SOAK_MINUTES (default 1), KELP_SOAK_KIB (document size, default 5120),
//   KELP_SOAK_SEED; scripts/soak.sh sets them.
#include <windows.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/encoding/ansi_code_page.h"
#include "core/encoding/document_encoding.h"
#include "core/encoding/file_signature.h"
#include "core/encoding/text_decoding.h"
#include "core/encoding/utf8_tools.h"
#include "core/text/tab_length.h"
#include "core/tools/base64.h"
#include "core/tools/html_convert.h"
#include "core/tools/line_filters.h"
#include "core/tools/text_frames.h"
#include "core/tools/url_codec.h"
#include "core/view/status_text.h"
#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/soak_search_model.h"
#include "tests/e2e/titled_window.h"
#include "tests/e2e/tool_buttons.h"
#include "tests/file_bytes.h"

namespace kelp::e2e {
namespace {

// The Format menu's plain items in order (the character-set sub-menu follows them).
constexpr int kFormatMenuItems = 12;
// Typed and other pasted texts never hold it.
constexpr std::wstring_view kPrivateLead = L"private kelp ";
// No action may keep a program from answering longer than this.
constexpr DWORD kAnswerBoundMs = 60000;
// The copy of unsaved text is written a few seconds after the last change; a
// program ended this long after it has had its chance.
constexpr auto kPastTheCopy = std::chrono::seconds(6);

int EnvironmentNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

std::u16string ToU16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }
std::wstring ToWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

// The document's words; find and replace look for them.
constexpr std::string_view kWords[] = {"kelp", "tide", "reef", "salt", "drift", "shore", "wave", "sand"};

// Lines of ASCII words, so that every encoding holds the document.
std::string LargeDocument(std::size_t bytes, std::mt19937& random) {
  std::string text;
  text.reserve(bytes + 64);
  while (text.size() < bytes) {
    for (int word = 0; word < 9; ++word) {
      text += kWords[random() % std::size(kWords)];
      text += ' ';
    }
    text += "line\r\n";
  }
  return text;
}

std::optional<std::wstring> ClipboardText() {
  for (int attempt = 0; attempt < 20 && !::OpenClipboard(nullptr); ++attempt) ::Sleep(50);
  std::optional<std::wstring> text;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

// Where two texts part, with a little of each around it: for a failure's message.
std::string FirstDifference(const std::wstring& shown, const std::wstring& expected) {
  std::size_t at = 0;
  while (at < shown.size() && at < expected.size() && shown[at] == expected[at]) ++at;
  const std::size_t from = at < 20 ? 0 : at - 20;
  return "at " + std::to_string(at) + " of " + std::to_string(shown.size()) + "/" + std::to_string(expected.size()) +
         ": shown \"" + Narrow(shown.substr(from, 40)) + "\", expected \"" + Narrow(expected.substr(from, 40)) + "\"";
}

// Every line break the soak makes is CR LF: a lone CR or LF would become a
// break of its own when the file is read again, and the reopened text would differ.
std::size_t LoneBreakAt(const std::wstring& text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == L'\r' && (at + 1 == text.size() || text[at + 1] != L'\n')) return at;
    if (text[at] == L'\n' && (at == 0 || text[at - 1] != L'\r')) return at;
  }
  return std::wstring::npos;
}

bool InsideBreak(const std::wstring& text, std::size_t at) {
  return at > 0 && at < text.size() && text[at - 1] == L'\r' && text[at] == L'\n';
}

// The document format the status bar names.
std::optional<DocumentFormat> ShownFormat(const std::wstring& panel) {
  for (int encoding = 0; encoding < 5; ++encoding)
    for (bool bom : {false, true})
      for (int lineBreak = 0; lineBreak < 3; ++lineBreak) {
        const DocumentFormat format{static_cast<TextEncoding>(encoding), bom, static_cast<LineBreakStyle>(lineBreak)};
        const std::u16string shown = u"(" + FormatStatusText(format) + u")";
        const std::u16string text = ToU16(panel);
        if (text.size() >= shown.size() && text.ends_with(shown)) return format;
      }
  return std::nullopt;
}

// A message to a window of the program, bounded like every wait of the soak.
// Not "abort if hung": a program busy for a few seconds with a big text looks
// hung to the system, and a message dropped then would leave the soak
// checking an action the program was never asked to take.
std::optional<LRESULT> SendBounded(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kAnswerBoundMs, &result))
    return std::nullopt;
  return static_cast<LRESULT>(result);
}

// The text of a window of the program; a failure, never an empty text, when
// the program does not give it within the bound.
std::wstring TextWithinBound(HWND window) {
  const std::optional<LRESULT> length = SendBounded(window, WM_GETTEXTLENGTH, 0, 0);
  if (length) {
    std::wstring text(static_cast<std::size_t>(*length) + 1, L'\0');
    if (const auto copied = SendBounded(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))) {
      text.resize(std::min<std::size_t>(static_cast<std::size_t>(*copied), static_cast<std::size_t>(*length)));
      return text;
    }
  }
  ADD_FAILURE() << "the program did not give a window's text within " << kAnswerBoundMs << " ms";
  return {};
}

// The word and options typed into the find or replace dialog, read back, so
// that a search the program runs is the one the soak checks.
void FillSearch(HWND dialog, const SoakSearch& search) {
  const HWND what = ::GetDlgItem(dialog, edt1);
  SendBounded(what, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(search.what.c_str()));
  SendBounded(::GetDlgItem(dialog, chx1), BM_SETCHECK, search.wholeWord ? BST_CHECKED : BST_UNCHECKED, 0);
  SendBounded(::GetDlgItem(dialog, chx2), BM_SETCHECK, search.matchCase ? BST_CHECKED : BST_UNCHECKED, 0);
  EXPECT_EQ(TextWithinBound(what), search.what) << "the dialog does not hold the text typed into it";
  const auto checked = [&](int id) { return SendBounded(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0); };
  EXPECT_EQ(checked(chx1), std::optional<LRESULT>(search.wholeWord ? BST_CHECKED : BST_UNCHECKED));
  EXPECT_EQ(checked(chx2), std::optional<LRESULT>(search.matchCase ? BST_CHECKED : BST_UNCHECKED));
}

// What the message at a search's end says: nothing found at all, or nothing more.
std::wstring NothingFound(const std::wstring& what, bool foundBefore) {
  return foundBefore ? L"No more coincidences for \"" + what + L"\" was found." : L"\"" + what + L"\" was not found.";
}

// "Sort lines" orders by the system's collation, as the program asks for it,
// so the model's order is the program's.
class SystemCollation final : public LineCollation {
 public:
  int Compare(std::u16string_view a, std::u16string_view b) const override {
    const int order = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, reinterpret_cast<const wchar_t*>(a.data()),
                                       static_cast<int>(a.size()), reinterpret_cast<const wchar_t*>(b.data()),
                                       static_cast<int>(b.size()));
    return order == 0 ? 0 : order - CSTR_EQUAL;
  }
};

// A command of the Tools menu and the edit it makes, computed with the same
// core routines the program uses.
struct SoakTool {
  const char* name;
  std::vector<int> place;  // in the Tools menu: the top level, then each sub-menu
  std::function<TextEdit(std::u16string_view text, Selection selection)> edit;
  // On the whole text these would make one line of five megabytes, which
  // the soak's later actions would crawl through: a selection only.
  bool selectionOnly = false;
  // A decoder is run only on what its encoder just made: on other text it
  // makes characters no file format keeps.
  bool afterEncoderOnly = false;
  const char* decoder = nullptr;  // run right after this encoder, on its result
};

std::vector<SoakTool> ToolsMenu(bool ansiBytes) {
  auto filter = [](LineFilter f) {
    return [f](std::u16string_view text, Selection selection) {
      return ApplyLineFrame(text, selection, LineFilterFunction(f, kDefaultTabLength));
    };
  };
  auto perLine = [](std::u16string (*code)(std::u16string_view)) {
    return [code](std::u16string_view text, Selection selection) {
      return ApplyLineFrame(text, selection, [code](std::u16string_view line, std::u16string& out) { out += code(line); });
    };
  };
  auto inTextFrame = [](TextFunction g, BreakNormalization normalization) {
    return [g, normalization](std::u16string_view text, Selection selection) {
      return ApplyTextFrame(text, selection, g, normalization);
    };
  };
  static const Windows1252CodePage ansi;
  return {
      {"trim left", {0, 0}, filter(LineFilter::TrimLeft)},
      {"trim right", {0, 1}, filter(LineFilter::TrimRight)},
      {"clear blank lines", {0, 2}, [](std::u16string_view t, Selection s) { return ClearBlankLines(t, s); }},
      {"upper case", {0, 3}, filter(LineFilter::UpperCase)},
      {"lower case", {0, 4}, filter(LineFilter::LowerCase)},
      {"name case", {0, 5}, filter(LineFilter::NameCase)},
      {.name = "text formatter", .place = {0, 6}, .edit = inTextFrame(ReflowText, BreakNormalization::CrLf),
       .selectionOnly = true},
      {.name = "HTML to text", .place = {0, 7},
       .edit = [](std::u16string_view t, Selection s) { return ConvertHtmlToPlain(t, s); }, .selectionOnly = true},
      {"TABs to spaces", {0, 8}, filter(LineFilter::TabsToSpaces)},
      {"spaces to TABs", {0, 9}, filter(LineFilter::SpacesToTabs)},
      {"sort lines", {0, 10}, [](std::u16string_view t, Selection s) { return SortLines(t, s, SystemCollation{}); }},
      {.name = "UTF-8 encode", .place = {1, 0},
       .edit = inTextFrame([](std::u16string_view p) { return EncodeUtf8Text(p, ansi); }, BreakNormalization::Keep),
       .decoder = "UTF-8 decode"},
      {"UTF-8 decode", {1, 1}, inTextFrame([](std::u16string_view p) { return DecodeUtf8Text(p, ansi); },
                                           BreakNormalization::Keep)},
      {.name = "Base64 encode", .place = {1, 2, 1},
       .edit = inTextFrame([ansiBytes](std::u16string_view p) {
         return ansiBytes ? Base64EncodeBytes(ansi.Encode(p)) : Base64EncodeText(p);
       }, BreakNormalization::CrLf),
       .decoder = "Base64 decode"},
      {.name = "Base64 decode", .place = {1, 2, 3},
       .edit = inTextFrame([ansiBytes](std::u16string_view p) {
         const ByteString base64 = ansi.Encode(p);
         return ansiBytes ? ansi.Decode(Base64DecodeBytes(base64)) : Base64DecodeText(base64);
       }, BreakNormalization::CrLf),
       .afterEncoderOnly = true},
      {.name = "URL encode", .place = {1, 3}, .edit = perLine(EncodeUrlText), .decoder = "URL decode"},
      {"URL decode", {1, 4}, perLine(DecodeUrlText)},
  };
}

struct SoakCounts {
  long actions = 0;
  long saves = 0;
  long reopens = 0;
  long reopensInAnotherEncoding = 0;  // saved without a byte-order mark, read back as opening detects
  long reopensNotWhole = 0;           // left open: the saved file would not load whole
  long pastes = 0;
  long privateCopies = 0;
  long starts = 0;
  long recoveries = 0;  // ended abruptly with unsaved text, which came back at the next start
  long largeFileQuestions = 0;  // answered Yes on opening a document that grew big
  double slowestActionMs = 0;
  // By row name and by Tools menu command: how often, and the slowest time in ms.
  struct Taken {
    long count = 0;
    double slowestMs = 0;
    void Add(double ms) {
      ++count;
      slowestMs = std::max(slowestMs, ms);
    }
  };
  std::map<std::string, Taken> rows;
  std::map<std::string, Taken> tools;  // a decoder run after its encoder counts too
};

// One running program, its file and what the soak expects its editor to hold.
class Instance {
 public:
  Instance(std::filesystem::path file, bool history) : file_(std::move(file)), history_(history) {}

  bool Start(SoakCounts& counts) {
    kelp_.reset();
    kelp_ = std::make_unique<KelpDriver>(std::vector<std::wstring>{file_.wstring()});
    if (!kelp_->Started()) return false;
    ++counts.starts;
    const std::wstring loaded = Expected();
    // Saved as UTF-32, a document that grew past about six million characters
    // is bigger than opening lets through unasked; a person answers Yes.
    bool askedAboutSize = false;
    if (!kelp_->WaitUntil(
            [&] {
              if (!askedAboutSize)
                if (const HWND question = kelp_->FindDialog()) {
                  const std::wstring texts = kelp_->ReadDialog(question).Joined();
                  if (texts.find(L"Warning, the file size may be too large.") == std::wstring::npos) return true;
                  askedAboutSize = true;
                  ++counts.largeFileQuestions;
                  kelp_->PressDialogButton(question, IDYES);
                }
              return TextLength() == loaded.size();
            },
            "the document loaded", 120s))
      return false;
    if (kelp_->FindDialog()) {
      ADD_FAILURE() << "a question on opening: " << Narrow(kelp_->ReadDialog(kelp_->FindDialog()).Joined());
      return false;
    }
    return SwitchHistory();
  }

  // Started again without a file after an abrupt end: the copy of the unsaved
  // text comes back into the window, with one message saying so.
  bool Recover(SoakCounts& counts) {
    kelp_.reset();
    kelp_ = std::make_unique<KelpDriver>(std::vector<std::wstring>{});
    if (!kelp_->Started()) return false;
    ++counts.starts;
    HWND message = nullptr;
    if (!kelp_->WaitUntil(
            [&] { return (message = VisibleWindowTitled(kelp_->ProcessId(), L"Unsaved text")) != nullptr; },
            "the message that the unsaved text is back", 120s))
      return false;
    kelp_->PressDialogButton(message, IDOK);
    if (!kelp_->WaitUntil([&] { return TextLength() == model_.size(); }, "the unsaved text back", 120s))
      return false;
    ++counts.recoveries;
    return SwitchHistory();
  }

  KelpDriver& kelp() { return *kelp_; }
  const std::filesystem::path& file() const { return file_; }
  bool history() const { return history_; }

  std::wstring& model() { return model_; }
  std::wstring Expected() const { return model_; }
  void Resync() { model_ = TextWithinBound(kelp_->Editor()); }

  std::size_t TextLength() const {
    return static_cast<std::size_t>(SendBounded(kelp_->Editor(), WM_GETTEXTLENGTH, 0, 0).value_or(-1));
  }

  // The selection the soak last made; the editor's own answer is 16 bits only.
  std::size_t selStart = 0;
  std::size_t selEnd = 0;

 private:
  bool SwitchHistory() {
    if (kelp_->IsButtonChecked(kMultiClipboardButton) != history_) kelp_->ClickToolButton(kMultiClipboardButton);
    return kelp_->WaitUntil([&] { return kelp_->IsButtonChecked(kMultiClipboardButton) == history_; },
                            "the history switched as this instance keeps it");
  }

  std::filesystem::path file_;
  bool history_;
  std::unique_ptr<KelpDriver> kelp_;
  std::wstring model_;
};

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    folder_ = std::filesystem::path(base) / (L"kelp-soak-" + std::to_wstring(::GetCurrentProcessId()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // Printed after a failure too: how far the soak got is part of its report.
    PrintCounts();
    instances_.clear();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void PrintCounts() const {
    std::printf("soak: %d min, %zu instances, %ld actions, %ld saves, %ld reopens (%ld read back in another "
                "encoding, %ld more not made: the file would not load whole), %ld pastes (%ld private copies), "
                "%ld starts (%ld asked about the file's size, %ld bringing back unsaved text), slowest action %.0f ms\n",
                EnvironmentNumber("KELP_SOAK_MINUTES", 1), instances_.size(), counts_.actions, counts_.saves,
                counts_.reopens, counts_.reopensInAnotherEncoding, counts_.reopensNotWhole, counts_.pastes, counts_.privateCopies, counts_.starts, counts_.largeFileQuestions,
                counts_.recoveries, counts_.slowestActionMs);
    auto list = [](const char* title, const std::map<std::string, SoakCounts::Taken>& taken) {
      std::string line = title;
      for (const auto& [name, each] : taken)
        line += " " + name + " " + std::to_string(each.count) + " (" + std::to_string(std::lround(each.slowestMs)) +
                " ms),";
      line.back() = '\n';
      std::printf("%s", line.c_str());
    };
    list("soak rows, count (slowest):", counts_.rows);
    list("soak tools, count (slowest, menu to done):", counts_.tools);
  }

  // True while the program is alive and answers messages within the bound.
  static bool Answers(Instance& in) {
    DWORD_PTR ignored = 0;
    return !in.kelp().HasExited() &&
           ::SendMessageTimeoutW(in.kelp().MainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, kAnswerBoundMs, &ignored);
  }

  std::wstring RandomText(std::size_t maxLength) {
    static constexpr std::wstring_view kChars = L"abcxyz ABC.,;-_0123\u00E9\u00FC\r\n";
    std::wstring text(random_() % (maxLength + 1), L' ');
    for (wchar_t& c : text) c = kChars[random_() % kChars.size()];
    // One Enter types CR LF: the model holds the editor's breaks.
    std::wstring typed;
    for (wchar_t c : text) typed += c == L'\r' || c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
    return typed;
  }

  std::size_t RandomPosition(Instance& in) {
    // Never inside a CR LF pair: the editor would not put the caret there.
    std::size_t at = random_() % (in.model().size() + 1);
    if (at > 0 && at < in.model().size() && in.model()[at - 1] == L'\r' && in.model()[at] == L'\n') --at;
    return at;
  }

  void Select(Instance& in) {
    std::size_t a = RandomPosition(in);
    std::size_t b = random_() % 3 == 0 ? a : std::min(in.model().size(), a + random_() % 200);
    if (b > a && b < in.model().size() && in.model()[b - 1] == L'\r' && in.model()[b] == L'\n') ++b;
    in.kelp().SelectInEditor(static_cast<int>(a), static_cast<int>(b));
    in.selStart = a;
    in.selEnd = b;
  }

  void Type(Instance& in) {
    // At least one character: nothing typed would leave a selection in place.
    const std::wstring text = L"k" + RandomText(11);
    in.kelp().TypeText(text);
    in.model().replace(in.selStart, in.selEnd - in.selStart, text);
    in.selStart = in.selEnd = in.selStart + text.size();
  }

  void Paste(Instance& in) {
    ++counts_.pastes;
    // Private copies go to the instance with a history, which must keep them out of it.
    if (in.history() && random_() % 3 == 0) {
      ++counts_.privateCopies;
      PutClipboardText(std::wstring(kPrivateLead) + std::to_wstring(counts_.privateCopies), true);
    } else {
      PutClipboardText(RandomText(30));
    }
    ::Sleep(200);  // the change notice reaches both programs by posted messages
    const std::optional<std::wstring> onClipboard = ClipboardText();
    const std::size_t before = in.model().size() - (in.selEnd - in.selStart);
    in.kelp().ClickToolButton(kPasteButton);
    std::wstring pasted;
    if (!in.history()) {
      // Without a history a paste is the clipboard as it is.
      pasted = onClipboard.value_or(L"");
      in.model().replace(in.selStart, in.selEnd - in.selStart, pasted);
      in.kelp().WaitUntil([&] { return in.TextLength() == in.model().size(); }, "the paste shown", 30s);
    } else {
      // With one, what comes out is the history's to choose; it is read back.
      ::Sleep(300);
      in.Resync();
      if (in.model().size() >= before) pasted = in.model().substr(in.selStart, in.model().size() - before);
    }
    in.selStart = in.selEnd = in.selStart + pasted.size();
    ::Sleep(200);
    // Pasting the clipboard as it is may give a private copy; a history never may.
    if (pasted.find(kPrivateLead) != std::wstring::npos) {
      EXPECT_EQ(onClipboard, pasted) << "a private copy came out of a history while the clipboard held another";
    }
  }

  // What Ctrl+Z in the editor does, sent to this instance's editor: keys would
  // go to whichever program is in front.
  void Undo(Instance& in) {
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(in.kelp().Editor(), WM_UNDO, 0, 0, SMTO_NORMAL, kAnswerBoundMs, &ignored);
    in.Resync();  // the edit control's own undo is not modelled
    // The undo leaves the caret where it undid; the soak puts it back where it
    // knows it, but never between the CR and LF of a break the undo brought
    // back: typing there would split the break in two.
    in.selStart = in.selEnd = std::min(in.selStart, in.model().size());
    if (InsideBreak(in.model(), in.selStart)) in.selStart = in.selEnd = in.selStart - 1;
    in.kelp().SelectInEditor(static_cast<int>(in.selStart), static_cast<int>(in.selEnd));
  }

  // The Format menu opened from its button and an item chosen by keys sent to
  // the menu itself, so that they cannot reach the other program.
  void ChooseFormat(Instance& in) {
    in.kelp().ClickToolButton(kFormatButton);
    HWND menu = nullptr;
    if (!in.kelp().WaitUntil([&] { return (menu = in.kelp().FindPopupMenu()) != nullptr; }, "the Format menu", 10s))
      return;
    const int item = 1 + static_cast<int>(random_() % kFormatMenuItems);
    for (int i = 0; i < item; ++i) ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    in.kelp().WaitUntil([&] { return in.kelp().FindPopupMenu() == nullptr; }, "the Format menu closed", 10s);
  }

  // Returns once the program has done what it was asked: a message sent to
  // its window is answered only after the command before it has returned or
  // opened a dialog.
  static void Settle(Instance& in) { SendBounded(in.kelp().MainWindow(), WM_NULL, 0, 0); }

  // The message a command ends with, read and answered.
  static void ExpectMessage(Instance& in, const std::wstring& title, const std::wstring& saying) {
    HWND message = nullptr;
    if (!in.kelp().WaitUntil(
            [&] { return (message = VisibleWindowTitled(in.kelp().ProcessId(), title)) != nullptr; },
            "the message \"" + Narrow(title) + "\"", std::chrono::milliseconds(kAnswerBoundMs)))
      return;
    const std::wstring texts = in.kelp().ReadDialog(message).Joined();
    EXPECT_NE(texts.find(saying), std::wstring::npos)
        << "the message says \"" << Narrow(texts) << "\" instead of \"" << Narrow(saying) << "\"";
    in.kelp().PressDialogButton(message, IDOK);
  }

  bool ShowsSelection(Instance& in, const std::string& what) {
    const auto expected = std::make_pair(in.selStart, in.selEnd);
    if (in.kelp().WaitUntil([&] { return in.kelp().EditorSelectionAtAnyLength() == expected; },
                            what + " selected at " + std::to_string(in.selStart) + ".." + std::to_string(in.selEnd),
                            std::chrono::milliseconds(kAnswerBoundMs)))
      return true;
    const auto shown = in.kelp().EditorSelectionAtAnyLength();
    ADD_FAILURE() << "the editor selects " << shown.first << ".." << shown.second;
    return false;
  }

  // A word of the document; now and then in capitals, or one it does not hold.
  SoakSearch RandomSearch() {
    SoakSearch search;
    const std::string_view word = kWords[random_() % std::size(kWords)];
    search.what.assign(word.begin(), word.end());
    switch (random_() % 8) {
      case 0: search.what = L"kelpz"; break;
      case 1: for (wchar_t& c : search.what) c = SoakUpper(c); break;
      default: break;
    }
    search.matchCase = random_() % 4 == 0;
    search.wholeWord = random_() % 4 == 0;
    return search;
  }

  // Find Next a few times in the Find dialog of this instance: each hit the
  // model finds must become the selection, and where it finds none, the
  // program must say so and close the dialog.
  void Find(Instance& in) {
    const SoakSearch search = RandomSearch();
    in.kelp().ClickToolButton(kSearchButton);
    const HWND dialog = WaitForWindowTitled(in.kelp(), L"Find");
    if (!dialog) return;
    FillSearch(dialog, search);
    bool found = false;
    for (int round = 1 + static_cast<int>(random_() % 3); round > 0; --round) {
      const std::optional<std::size_t> hit = SoakFind(in.model(), in.selEnd, search);
      ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      if (!hit) {
        ExpectMessage(in, L"Find text", NothingFound(search.what, found));
        in.kelp().WaitUntil([&] { return !::IsWindowVisible(dialog); }, "the Find dialog closed by the message");
        return;
      }
      found = true;
      in.selStart = *hit;
      in.selEnd = *hit + search.what.size();
      if (!ShowsSelection(in, "the hit of \"" + Narrow(search.what) + "\"")) return;
    }
    in.kelp().PressDialogButton(dialog, IDCANCEL);
  }

  // Replace All in the Replace dialog of this instance, against the model's
  // own replacing; the replacement may be empty or hold the word it replaces.
  void Replace(Instance& in) {
    const SoakSearch search = RandomSearch();
    std::wstring replacement;
    const std::string_view word = kWords[random_() % std::size(kWords)];
    switch (random_() % 8) {
      case 0: break;
      case 1: replacement = search.what + L"s"; break;
      case 2: replacement = L"sea" + search.what; break;
      case 3: replacement = L"two " + std::wstring(word.begin(), word.end()); break;
      default: replacement.assign(word.begin(), word.end()); break;
    }
    SoakReplaced replaced = SoakReplaceAll(in.model(), in.selEnd, search, replacement);
    if (replaced.text.size() > documentChars_ + documentChars_ / 8) {
      replacement.clear();
      replaced = SoakReplaceAll(in.model(), in.selEnd, search, replacement);
    }
    in.kelp().ClickToolButton(kReplaceButton);
    const HWND dialog = WaitForWindowTitled(in.kelp(), L"Replace");
    if (!dialog) return;
    FillSearch(dialog, search);
    SendBounded(::GetDlgItem(dialog, edt2), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(replacement.c_str()));
    EXPECT_EQ(TextWithinBound(::GetDlgItem(dialog, edt2)), replacement) << "the dialog does not hold the replacement";
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(psh2, BN_CLICKED), 0);
    ExpectMessage(in, L"Replace text", NothingFound(search.what, replaced.count > 0));
    in.kelp().WaitUntil([&] { return !::IsWindowVisible(dialog); }, "the Replace dialog closed by the message");
    if (replaced.count == 0) return;
    in.model() = std::move(replaced.text);
    in.selStart = in.selEnd = replaced.caret;
    ShowsSelection(in, "the caret after the last replacement");
  }

  // The Tools menu opened from its button and the way to the command taken
  // with keys sent to the menu itself, so that they cannot reach the other program.
  void ChooseTool(Instance& in, const std::vector<int>& place) {
    in.kelp().ClickToolButton(kToolsButton);
    HWND menu = nullptr;
    if (!in.kelp().WaitUntil([&] { return (menu = in.kelp().FindPopupMenu()) != nullptr; }, "the Tools menu", 10s))
      return;
    // The first Down lights the first item; Right opens a sub-menu on its first item.
    for (int i = 0; i <= place.front(); ++i) ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    for (auto level = place.begin() + 1; level != place.end(); ++level) {
      ::PostMessageW(menu, WM_KEYDOWN, VK_RIGHT, 0);
      for (int i = 0; i < *level; ++i) ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    }
    ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    in.kelp().WaitUntil([&] { return in.kelp().FindPopupMenu() == nullptr; }, "the Tools menu closed", 10s);
  }

  // Runs the tool from the menu and follows it in the model; the edit when it changed the text.
  std::optional<TextEdit> RunTool(Instance& in, const SoakTool& tool) {
    const std::u16string text = ToU16(in.model());
    const Selection selection{in.selStart, in.selEnd - in.selStart};
    std::optional<TextEdit> edit;
    std::wstring refusal;
    try {
      edit = tool.edit(text, selection);
    } catch (const XmlCharRefError& error) {
      refusal = ToWide(error.Message());
    }
    // The editor cannot hold a NUL: a decoder refuses to place one.
    if (edit && edit->changed && edit->replacement.find(u'\0') != std::u16string::npos) refusal = L"NUL";
    const auto started = std::chrono::steady_clock::now();
    ChooseTool(in, tool.place);
    Settle(in);
    counts_.tools[std::string(tool.name) + (selection.length == 0 ? " (whole text)" : "")].Add(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    if (!refusal.empty()) {
      const HWND message = in.kelp().WaitForDialog(std::chrono::milliseconds(kAnswerBoundMs));
      if (!message) return std::nullopt;
      const std::wstring texts = in.kelp().ReadDialog(message).Joined();
      EXPECT_NE(texts.find(refusal), std::wstring::npos) << tool.name << " refused with \"" << Narrow(texts) << "\"";
      in.kelp().PressDialogButton(message, IDOK);
      return std::nullopt;
    }
    if (!edit->changed) return std::nullopt;
    in.model().replace(edit->start, edit->length, ToWide(edit->replacement));
    in.selStart = in.selEnd = edit->caret;
    EXPECT_EQ(in.TextLength(), in.model().size()) << "after " << tool.name;
    ShowsSelection(in, std::string("the caret after ") + tool.name);
    return edit;
  }

  // A Tools menu command on the selection, or now and then on the whole text;
  // an encoder's result is decoded again at once.
  void UseTool(Instance& in) {
    if (in.model().empty()) return;  // the coders do nothing on an empty text
    const std::optional<DocumentFormat> format = ShownFormat(in.kelp().StatusPanel(3));
    const std::vector<SoakTool> tools = ToolsMenu(format && format->encoding == TextEncoding::Ascii);
    const SoakTool* tool = nullptr;
    do tool = &tools[random_() % tools.size()];
    while (tool->afterEncoderOnly);
    if (in.selStart == in.selEnd && (tool->selectionOnly || random_() % 3 != 0)) Select(in);
    if (tool->selectionOnly && in.selStart == in.selEnd) return;
    const bool wholeText = in.selStart == in.selEnd;
    const std::optional<TextEdit> encoded = RunTool(in, *tool);
    if (!encoded || !tool->decoder || HasFailure()) return;
    if (!wholeText) {
      in.selStart = encoded->start;
      in.selEnd = encoded->start + encoded->replacement.size();
      in.kelp().SelectInEditor(static_cast<int>(in.selStart), static_cast<int>(in.selEnd));
    }
    for (const SoakTool& decoder : tools)
      if (std::string_view(decoder.name) == tool->decoder) RunTool(in, decoder);
  }

  // Saves and checks the file byte for byte against the editor's text in the format shown.
  void Save(Instance& in) {
    if (!in.kelp().IsButtonEnabled(kSaveButton)) return;
    in.kelp().ClickToolButton(kSaveButton);
    ASSERT_TRUE(in.kelp().WaitUntil([&] { return !in.kelp().IsButtonEnabled(kSaveButton); }, "the save done", 120s))
        << "a dialog: " << (in.kelp().FindDialog() ? Narrow(in.kelp().ReadDialog(in.kelp().FindDialog()).Joined()) : "");
    ++counts_.saves;
    const std::wstring text = TextWithinBound(in.kelp().Editor());
    ASSERT_EQ(text, in.model()) << "the editor's text differs from the model before saving";
    const std::optional<DocumentFormat> format = ShownFormat(in.kelp().StatusPanel(3));
    ASSERT_TRUE(format) << "no format in " << Narrow(in.kelp().StatusPanel(3));
    const std::string expected = EncodeDocument(ToU16(text), *format, Windows1252CodePage{});
    ASSERT_TRUE(ReadAll(in.file()) == expected) << "the saved file is not the editor's text";
  }

  void Reopen(Instance& in) {
    Save(in);
    if (::testing::Test::HasFatalFailure()) return;
    if (in.kelp().IsButtonEnabled(kSaveButton)) return;
    const std::optional<DocumentFormat> saved = ShownFormat(in.kelp().StatusPanel(3));
    ASSERT_TRUE(saved);
    // What opening makes of the file. Without a byte-order mark it may read
    // back in another encoding (UTF-8 as ANSI), as it would for anyone; a file
    // that would not load whole (UTF-16 without a mark read as ANSI stops at
    // its first NUL) is not reopened, as a person would keep working instead.
    const std::string bytes = ReadAll(in.file());
    const DecodedText reread = DecodeDetected(bytes, DetectFileSignature(bytes), Windows1252CodePage{});
    if (reread.outcome != LoadOutcome::Loaded || reread.cut != TextCut::Whole) {
      ++counts_.reopensNotWhole;
      return;
    }
    ASSERT_TRUE(in.kelp().Close());
    ++counts_.reopens;
    // A save ends the last line with a break, which the file then gives back.
    if (!in.model().empty() && !in.model().ends_with(L"\r\n")) in.model() += L"\r\n";
    if (reread.format.encoding == saved->encoding && reread.format.withBom == saved->withBom)
      ASSERT_TRUE(reread.editorText == ToU16(in.model())) << "the saved file reads back as another text";
    else
      ++counts_.reopensInAnotherEncoding;
    in.model() = ToWide(reread.editorText);
    ASSERT_TRUE(in.Start(counts_));
    ASSERT_EQ(TextWithinBound(in.kelp().Editor()), in.model()) << "the reopened file differs from the text saved";
    in.selStart = in.selEnd = 0;
  }

  // Ended without a chance to save once its copy of the unsaved text has had
  // time to be written, as a crash or a power cut ends it; started again, it
  // has the model's text back whole, modified, under its file's name.
  void CrashAndRecover(Instance& in) {
    Type(in);  // unsaved text to lose
    std::this_thread::sleep_for(kPastTheCopy);
    in.kelp().EndAbruptly();
    ASSERT_TRUE(in.kelp().HasExited());
    ASSERT_TRUE(in.Recover(counts_));
    ASSERT_TRUE(TextWithinBound(in.kelp().Editor()) == in.model())
        << "the text brought back differs from the text typed " << FirstDifference(TextWithinBound(in.kelp().Editor()), in.model());
    EXPECT_TRUE(in.kelp().IsButtonEnabled(kSaveButton)) << "the text brought back is not marked modified";
    EXPECT_NE(in.kelp().StatusPanel(3).find(L"\"" + in.file().filename().wstring() + L"\""), std::wstring::npos)
        << "not under its file's name: " << Narrow(in.kelp().StatusPanel(3));
    in.kelp().SelectInEditor(0, 0);
    in.selStart = in.selEnd = 0;
  }

  // The actions the soak picks from, with their weights.
  struct Action {
    const char* name;
    int weight;
    std::function<void(Instance&)> run;
  };
  std::vector<Action> Actions() {
    return {
        {"type", 30, [this](Instance& in) { Type(in); }},
        {"select", 30, [this](Instance& in) { Select(in); }},
        {"paste", 12, [this](Instance& in) { Paste(in); }},
        {"undo", 5, [this](Instance& in) { Undo(in); }},
        {"format", 6, [this](Instance& in) { ChooseFormat(in); }},
        {"find", 6, [this](Instance& in) { Find(in); }},
        {"replace", 3, [this](Instance& in) { Replace(in); }},
        {"tool", 8, [this](Instance& in) { UseTool(in); }},
        {"save", 5, [this](Instance& in) { Save(in); }},
        {"reopen", 1, [this](Instance& in) { Reopen(in); }},
        {"recover", 1, [this](Instance& in) { CrashAndRecover(in); }},
    };
  }

  std::filesystem::path folder_;
  std::vector<std::unique_ptr<Instance>> instances_;
  std::mt19937 random_{static_cast<unsigned>(EnvironmentNumber("KELP_SOAK_SEED", 20261215))};
  SoakCounts counts_;
  // Replace All grows the document only up to an eighth over this: saved four
  // bytes a character, it must stay below the size opening warns about.
  std::size_t documentChars_ = 0;
};

TEST_F(Soak, TwoInstancesTakeRandomActionsWithoutLosingText) {
  const int minutes = EnvironmentNumber("KELP_SOAK_MINUTES", 1);
  const auto bytes = static_cast<std::size_t>(EnvironmentNumber("KELP_SOAK_KIB", 5120)) * 1024;
  documentChars_ = bytes;
  for (bool history : {false, true}) {
    const auto file = folder_ / (history ? L"with-history.txt" : L"without-history.txt");
    const std::string document = LargeDocument(bytes, random_);
    std::ofstream(file, std::ios::binary) << document;
    auto instance = std::make_unique<Instance>(file, history);
    instance->model().assign(document.begin(), document.end());
    ASSERT_TRUE(instance->Start(counts_));
    instances_.push_back(std::move(instance));
  }

  const std::vector<Action> actions = Actions();
  int totalWeight = 0;
  for (const Action& action : actions) totalWeight += action.weight;
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(minutes);
  std::string trail;  // the last actions, for a failure's message
  while (std::chrono::steady_clock::now() < end && !HasFailure()) {
    Instance& in = *instances_[random_() % instances_.size()];
    int pick = static_cast<int>(random_() % totalWeight);
    const Action* action = &actions.front();
    for (const Action& candidate : actions) {
      if (pick < candidate.weight) {
        action = &candidate;
        break;
      }
      pick -= candidate.weight;
    }
    const auto started = std::chrono::steady_clock::now();
    trail = trail.substr(trail.size() > 300 ? trail.size() - 300 : 0) + " " + action->name + "@" +
            std::to_string(in.history()) + "[" + std::to_string(in.selStart) + "," + std::to_string(in.selEnd) + "]";
    action->run(in);
    ASSERT_TRUE(Answers(in)) << "no answer after " << action->name << " (action " << counts_.actions << ")";
    if (HWND dialog = in.kelp().FindDialog()) {
      ADD_FAILURE() << "a dialog after " << action->name << ": " << Narrow(in.kelp().ReadDialog(dialog).Joined());
      in.kelp().PressDialogButton(dialog, IDCANCEL);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    counts_.slowestActionMs = std::max(counts_.slowestActionMs, ms);
    counts_.rows[action->name].Add(ms);
    ++counts_.actions;
    ASSERT_EQ(LoneBreakAt(in.model()), std::wstring::npos)
        << "a CR or LF without its partner after " << action->name << "; last actions:" << trail;
    ASSERT_FALSE(InsideBreak(in.model(), in.selStart) || InsideBreak(in.model(), in.selEnd))
        << "the selection " << in.selStart << ".." << in.selEnd << " splits a line break after " << action->name
        << "; last actions:" << trail;
    ASSERT_EQ(in.TextLength(), in.model().size())
        << "after " << action->name << " (action " << counts_.actions << "); last actions:" << trail;
    if (counts_.actions % 50 == 0) {
      for (auto& each : instances_) {
        const std::wstring shown = TextWithinBound(each->kelp().Editor());
        ASSERT_TRUE(shown == each->model()) << "the text drifted " << FirstDifference(shown, each->model())
                                            << "; last actions:" << trail;
      }
    }
  }
  // A failure inside an action names no trail of its own.
  if (HasFailure()) std::printf("soak: the last actions before the failure:%s\n", trail.c_str());
  for (auto& each : instances_) {
    Save(*each);
    EXPECT_TRUE(each->kelp().Close());
  }
}

}  // namespace
}  // namespace kelp::e2e
