// The main window created in-process, its questions answered by a script, and
// a private folder of files for each test.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/dialogs/modal_form.h"
#include "app/dialogs/user_dialogs.h"
#include "app/main_window/main_form.h"
#include "platform/display/task_dialog.h"
#include "platform/shell/profile_folders.h"

#include <shlobj.h>

namespace kelp::testing {

struct AskedQuestion {
  std::wstring title, instruction, content;
  int icon = 0;
  std::uint8_t buttons = 0;
};

// Answers the program's questions from queues and records what it asked.
class ScriptedDialogs final : public UserDialogs {
 public:
  std::vector<AskedQuestion> asked;
  std::deque<int> answers;  // task dialog results, in order; kResultNone once empty
  std::vector<std::wstring> messages;
  std::vector<std::wstring> confirmations;
  std::deque<bool> confirmAnswers;
  std::vector<FileDialogRequest> openRequests, saveRequests;
  std::deque<std::optional<FileChoice>> openChoices, saveChoices;
  std::deque<std::optional<std::wstring>> inputs;  // nullopt cancels
  std::vector<std::wstring> errors;

  int TaskDialog(HWND, const std::wstring& title, const std::wstring& instruction, const std::wstring& content,
                 int icon, std::uint8_t buttons) override {
    asked.push_back({title, instruction, content, icon, buttons});
    if (answers.empty()) return kResultNone;
    int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Message(HWND, const std::wstring& text) override { messages.push_back(text); }
  void Error(HWND, const std::wstring& message) override { errors.push_back(message); }
  bool Confirm(HWND, const std::wstring& text) override {
    confirmations.push_back(text);
    if (confirmAnswers.empty()) return false;
    bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
  }
  std::optional<FileChoice> OpenFile(HWND, const FileDialogRequest& request) override {
    openRequests.push_back(request);
    return Next(openChoices);
  }
  std::optional<FileChoice> SaveFile(HWND, const FileDialogRequest& request) override {
    saveRequests.push_back(request);
    return Next(saveChoices);
  }
  bool InputQuery(HWND, const std::wstring&, const std::wstring&, std::wstring& value) override {
    auto next = Next(inputs);
    if (!next) return false;
    value = *next;
    return true;
  }

  // --- find and replace, font dialog
  struct FindDialogShown {
    FindDialog::Kind kind;
    std::wstring findText;
    bool newlyShown = false;
  };
  std::vector<FindDialogShown> findDialogShows;
  int findDialogCloses = 0;
  std::vector<Font> offeredFonts;
  std::deque<std::optional<Font>> chosenFonts;  // nullopt cancels

  bool ShowFindDialog(HWND, FindDialog& dialog) override {
    const bool newlyShown = !dialog.IsOpen();
    findDialogShows.push_back({dialog.DialogKind(), dialog.FindText(), newlyShown});
    if (newlyShown) dialog.Opened(nullptr);
    return newlyShown;
  }
  void CloseFindDialog(FindDialog& dialog) override {
    if (dialog.IsOpen()) ++findDialogCloses;
    dialog.Closed();
  }
  bool ChooseFont(HWND, Font& font) override {
    offeredFonts.push_back(font);
    auto next = Next(chosenFonts);
    if (!next) return false;
    font = *next;
    return true;
  }

 private:
  template <typename T>
  static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto next = queue.front();
    queue.pop_front();
    return next;
  }

 public:
  // --- printing: each print dialog hands out the next printer (none cancels),
  // each page-setup dialog the next choice (nullopt cancels).
  int printDialogs = 0;
  std::deque<std::unique_ptr<PrintDevice>> printers;
  struct PageSetupRequest {
    PageMargins margins;
    PageUnits units;
  };
  std::vector<PageSetupRequest> pageSetupRequests;
  std::deque<std::optional<PageSetupChoice>> pageSetups;

  std::unique_ptr<PrintDevice> PrintDialog(HWND) override {
    ++printDialogs;
    if (printers.empty()) return nullptr;
    auto printer = std::move(printers.front());
    printers.pop_front();
    return printer;
  }
  std::optional<PageSetupChoice> PageSetupDialog(HWND, PrintDevice&, const PageMargins& margins,
                                                 PageUnits units) override {
    pageSetupRequests.push_back({margins, units});
    return Next(pageSetups);
  }

  // --- preference prompts, the About and help windows
  struct ColorChoice {
    COLORREF color = 0;
    std::wstring customColors;  // lines, CR LF after each
  };
  std::vector<ColorChoice> colorRequests;           // what the dialog was given
  std::deque<std::optional<ColorChoice>> colorChoices;  // nullopt cancels
  std::vector<std::wstring> modalForms;             // captions of the windows shown modally, in order
  // Runs while such a window is on screen, before it is closed as its close button would.
  std::function<void(ModalForm&)> onModal;

  bool ChooseColor(HWND, COLORREF& color, std::wstring& customColors) override {
    colorRequests.push_back({color, customColors});
    auto choice = Next(colorChoices);
    if (!choice) return false;
    color = choice->color;
    customColors = choice->customColors;
    return true;
  }
  void ShowModal(HWND owner, ModalForm& form) override {
    form.Create(owner);
    form.Show();
    modalForms.push_back(form.Caption());
    if (onModal) onModal(form);
    form.Close();
  }
};

// A parameterised test's name from its case's label.
struct LabelName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name;
    for (char ch : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
  }
};

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    folder_ = std::filesystem::path(base) /
              (L"kelp-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter_));
    std::filesystem::create_directories(folder_);
    // Every test starts as a first run, without a settings file.
    ::DeleteFileW(SettingsFilePath().c_str());
  }

  static std::wstring SettingsFilePath() { return GetSettingsFolder(CSIDL_APPDATA, L"Kelp") + L"kelp.ini"; }

  void TearDown() override {
    form_.reset();
    Pump();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Creates and shows the window with these arguments, and runs the deferred start.
  MainForm& Start(std::vector<std::wstring> arguments = {}) {
    form_ = std::make_unique<MainForm>(dialogs_, std::move(arguments));
    form_->quitWhenDestroyed = false;
    form_->Create();
    form_->Show(SW_SHOWNOACTIVATE);
    Pump();
    return *form_;
  }

  static void Pump() { Application::Instance().ProcessMessages(); }

  // A file in the test's folder with these bytes; returns its full path.
  std::wstring WriteFile(const std::wstring& name, const std::string& bytes) {
    auto path = folder_ / name;
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (!bytes.empty()) ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
    return path.wstring();
  }

  std::string ReadFile(const std::wstring& path) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes(static_cast<std::size_t>(::GetFileSize(h, nullptr)), '\0');
    DWORD got = 0;
    if (!bytes.empty()) ::ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    ::CloseHandle(h);
    return bytes;
  }

  std::wstring PathIn(const std::wstring& name) const { return (folder_ / name).wstring(); }

  MainForm& form() { return *form_; }

  ScriptedDialogs dialogs_;
  std::unique_ptr<MainForm> form_;
  std::filesystem::path folder_;
  static inline int counter_ = 0;
};

}  // namespace kelp::testing
