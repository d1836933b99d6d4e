// Start-up, the deferred start, the window-wide message handling and closing.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <chrono>
#include <functional>
#include <random>

#include "app/application.h"
#include "app/main_window/main_form.h"
#include "core/launch/command_line.h"
#include "core/settings/window_placement.h"
#include "platform/display/interface_fonts.h"
#include "platform/display/task_dialog.h"
#include "platform/display/top_most.h"
#include "platform/files/file_paths.h"
#include "platform/files/file_reading.h"
#include "platform/shell/profile_folders.h"
#include "platform/text/clipboard_session.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

// The test against this limit is strict, so a clipboard length of exactly 102400 raises no
// question at closing.
constexpr std::size_t kLargeClipboardText = 102400;

// FormShow tests this path and DeferredStart opens it, so both must derive it here. Only the first
// argument counts, and without arguments the path is empty.
std::wstring FirstArgumentPath(const std::vector<std::wstring>& arguments) {
  if (arguments.empty()) return {};
  return ToWide(RemoveQuotes(ToU16(arguments.front())));
}

}  // namespace

// Sets the state that FormShow builds on: IniFileName_ must be known before the settings are read,
// and the font set here is the one the stored font settings are laid over.
void MainForm::FormCreate() {
  SetDesktopIconFont(windowFont_);
  // The handler captures this window, so FormDestroy has to clear it.
  Application::Instance().SetKeyPreview(
      hwnd_, [this](MSG& msg) { FormKeyDown(static_cast<WORD>(msg.wParam), CurrentShiftState()); });
  Font editorFont = view_.EditorFont();
  editorFont.SetName(L"Courier New");
  // A negative height asks Windows for a character height, without the internal leading; at 192
  // dpi -13 becomes -26.
  editorFont.SetHeight(Scale(-13));
  SetVistaFont(editorFont);
  view_.SetEditorFont(editorFont);
  std::wstring desktop = GetSpecialFolderPath(CSIDL_DESKTOP);
  std::wstring programName = ProgramName();
  IniFileName_ = GetSettingsFolder(CSIDL_APPDATA, programName) + ToWide(SettingsFileName(ToU16(programName)));
  // An empty path stays empty: adding the backslash anyway would turn it into the root of the
  // current drive.
  if (!desktop.empty() && desktop.back() != L'\\') desktop += L'\\';
  document_.DesktopDir_ = std::move(desktop);
  document_.SetFileName({});
  view_.SetFormOnTop(false);
  statusBar_.Forget();
  Maximized_ = false;
  // No value means that no list is kept, which is different from an empty list.
  document_.RecentFiles_.reset();
}

void MainForm::FormShow() {
  // The flag is set before the work starts, so a later show neither reads the settings again nor
  // moves the window back.
  if (FInitialized_) return;
  FInitialized_ = true;
  // Watching starts before the settings switch the history on.
  clipboard_.SetActiveClp(true);

  // The settings step applies every stored option (the stay-on-top, word-wrap
  // and multiple-clipboard commands among them) and gives the stored place and size.
  Settings stored = ReadAndApplySettings();
  clipboard_.SetMultiClpDepth(prefs_.MultiClpDepth_);

  std::mt19937 random(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::function<int(int)> randomPlace;
  bool openArgument = false;
  if (!arguments_.empty()) {
    // The argument for a random place is never tried as a file name. The lambda holds the
    // generator by reference, which is enough because it is used only within this call; room must
    // be at least 1, and a room of 100 gives 0 to 99.
    if (IsRandomPlaceArgument(ToU16(arguments_.front())))
      randomPlace = [&random](int room) { return std::uniform_int_distribution<int>(0, room - 1)(random); };
    else
      openArgument = FileExists(FirstArgumentPath(arguments_));
  }
  const WindowPlacement place =
      PlaceMainWindow({stored.mainX, stored.mainY, stored.mainW, stored.mainH}, ::GetSystemMetrics(SM_CXSCREEN),
                      ::GetSystemMetrics(SM_CYSCREEN), randomPlace);
  ::SetWindowPos(hwnd_, nullptr, place.x, place.y, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);

  // Comes after the window is placed, because it may save the settings, and saving reads the
  // window's actual rectangle.
  ApplyVersionRule(stored.version);
  ::PostMessageW(hwnd_, WM_DEFERREDSTART, openArgument ? 1 : 0, stored.version.empty() ? 1 : 0);
}

void MainForm::DeferredStart(bool openArgument, bool firstRun) {
  ::DragAcceptFiles(hwnd_, TRUE);
  Application::Instance().SetMessageFilter([this](MSG& msg) { return ApplicationMessage(msg); });

  view_.CheckFontCharacterSet();

  // The flag carries the result of FormShow's FileExists test; the path itself is worked out again
  // from the same arguments.
  if (openArgument) document_.OpenFile(FirstArgumentPath(arguments_), true);
  recovery_.RecoverUnsavedText(arguments_);
  document_.ShowRecentFilesOnOpenBt();
  UpdateFileInfo();
  UpdateCursorInfo();
  UpdateTextInfo();
  if (firstRun) help_.AboutBtClick();
}

// Plain F4 normally arrives as WM_KEYDOWN and does not match.
bool MainForm::ApplicationMessage(MSG& msg) {
  // Alt+F4 must not close a window that stays on top; the close button still does.
  return msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4 && view_.FormOnTop();
}

void MainForm::FormActivate() {
  if (view_.FormOnTop()) SetTopMost(hwnd_, true);
}

// Posted instead of called, so the realignment runs from the message queue once the current resize
// has been dealt with.
void MainForm::ToolBarResize() { ::PostMessageW(hwnd_, WM_REALIGN, 0, 0); }

// False keeps the window open. Modified text that is now empty is dropped without a question, and
// the clipboard question below never stops the closing.
bool MainForm::FormCloseQuery() {
  if (memo_.Modified() && !memo_.Empty()) {
    int answer = document_.AskSaveChanges();
    if (answer == kResultCancel) return false;
    // Yes means the text is kept: a save that fails or is cancelled keeps the window open.
    if (answer == kResultYes && !document_.SaveCommand()) return false;
  }
  if (::IsClipboardFormatAvailable(CF_TEXT)) {
    // CreateMutexW also succeeds when the name exists, so only the last error, read before another
    // call can change it, tells whether another instance is already asking. That instance's
    // question is then the only one.
    KernelHandle mutex(::CreateMutexW(nullptr, TRUE, L"KelpClpbrdMutex"));
    if (mutex && ::GetLastError() != ERROR_ALREADY_EXISTS) {
      // Each session is closed before the question: an open clipboard blocks every other program.
      if (ClipboardSession(hwnd_).TextLength() > kLargeClipboardText &&
          Ask(L"Clipboard", L"There are a lot of text in the Windows clipboard",
              L"Do you want to clean it before exit?", kIconQuestion, kButtonYes | kButtonNo) == kResultYes)
        ClipboardSession(hwnd_).Empty();
    }
  }
  return true;
}

void MainForm::FormClose() {
  ::ShowWindow(hwnd_, SW_HIDE);
  // Needs the window to exist still, since its rectangle is read; hiding it does not change the
  // rectangle.
  SaveSettings();
}

void MainForm::FormDestroy() {
  // Closed: saved, or its changes declined.
  recovery_.DiscardUnsavedCopy();
  clipboard_.SetActiveClp(false);
  // The filter and the key handler both hold a pointer to this window and must be gone before it
  // is.
  Application::Instance().SetMessageFilter(nullptr);
  Application::Instance().ClearKeyPreview(hwnd_);
  document_.RecentFiles_.reset();
}

int MainForm::Ask(const std::wstring& title, const std::wstring& instruction, const std::wstring& content, int icon,
                  std::uint8_t buttons) {
  return dialogs_.TaskDialog(hwnd_, title, instruction, content, icon, buttons);
}

}  // namespace kelp
