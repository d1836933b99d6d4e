// Drives a running kelp.exe through its windows, as a person at the screen
// would: start, read, type, answer questions, take a picture, close. Every wait
// is bounded; a wait that runs out fails the current test with what it waited for.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelp::e2e {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kDefaultTimeout = 20s;

// A dialog of the program: its caption and the texts of its static children
// (for a task dialog, where the system makes them readable: main instruction and content).
struct DialogTexts {
  std::wstring title;
  std::vector<std::wstring> texts;
  // All texts in one, each followed by a line break: for "contains" checks.
  std::wstring Joined() const;
};

// An area of the screen as it shows: 24-bit rows, bottom-up, as a BMP file holds them.
struct ScreenPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rows;
  // The pixel at x, y from the area's top left.
  COLORREF At(int x, int y) const;
};

// What the screen shows in the area; empty when it cannot be read.
ScreenPicture CaptureScreen(const RECT& area);

// An ordinary start finds a settings file (one is written when there is none),
// so that the About window of a first run does not come up over the test; a
// first run finds none.
enum class StartKind { Ordinary, FirstRun };

// The program's settings file in the user's roaming application data.
std::filesystem::path SettingsFile();
// Where the program keeps copies of unsaved text, beside the settings file.
std::filesystem::path RecoveryFolder();
// Removes the copies of unsaved text that no running instance keeps (their
// locks can be taken), as a program this driver had to end leaves them.
void RemoveUnsavedCopiesLeftBehind();
// The processes that show a main window of the program now.
std::vector<DWORD> ProgramInstances();

// An instance the program started itself, to be driven like one started here.
struct RunningInstance {
  DWORD processId = 0;
};

class KelpDriver {
 public:
  // Starts ..\app\kelp.exe beside this test program (or the file named by
  // KELP_E2E_EXE) with the arguments, and waits for its main window.
  explicit KelpDriver(const std::vector<std::wstring>& arguments = {}, StartKind kind = StartKind::Ordinary);
  // Takes over the instance and waits for its main window.
  explicit KelpDriver(RunningInstance instance);
  // Closes the program, answering "No" to any question, and ends it if it lingers.
  ~KelpDriver();
  KelpDriver(const KelpDriver&) = delete;
  KelpDriver& operator=(const KelpDriver&) = delete;

  // False when the program or its main window never appeared (the test has already failed then).
  bool Started() const { return mainWindow_ != nullptr; }
  HWND MainWindow() const { return mainWindow_; }
  DWORD ProcessId() const { return processId_; }
  bool HasExited() const;

  std::wstring Caption() const;
  HWND Editor() const;
  std::wstring EditorText() const;
  // Character offsets of the editor's selection (start, end).
  std::pair<int, int> EditorSelection() const;
  // The same at any length: the editor writes both offsets out instead of
  // packing them into one answer.
  std::pair<std::size_t, std::size_t> EditorSelectionAtAnyLength() const;
  void SelectInEditor(int start, int end);

  std::vector<std::wstring> StatusPanels() const;
  std::wstring StatusPanel(int index) const;
  // Where the status bar's panel lies, in screen coordinates; empty when there is none.
  RECT StatusPanelRect(int index) const;

  bool IsButtonEnabled(int commandId) const;
  bool IsButtonChecked(int commandId) const;
  // As a click on the tool button: its command goes to the tool bar's owner.
  void ClickToolButton(int commandId);
  // Where the tool button lies, in screen coordinates; empty when no tool bar has it.
  RECT ToolButtonRect(int commandId) const;
  // True when the whole button lies inside the main window's client area above
  // the status bar, and a click on its middle reaches its tool bar.
  bool IsToolButtonOnScreen(int commandId) const;
  // The mouse pressed on the middle of the button; true when the button shows
  // itself pressed. It is then released away from it, which clicks nothing.
  bool PressToolButtonWithMouse(int commandId);
  // The mouse pressed and released on the middle of the button: a click that
  // runs its command.
  void ClickToolButtonWithMouse(int commandId);
  // Outer size of the main window, as the user drags its frame.
  void ResizeWindow(int width, int height);
  // A visible pop-up menu of the program; nullptr when none is shown.
  HWND FindPopupMenu() const;
  // A command as a menu item or button of the main window would send it.
  void SendCommand(int commandId);

  // A visible top-level window of the program by its class (the About or help window); nullptr when none.
  HWND FindProgramWindow(std::wstring_view className) const;
  // A dialog window of the program other than the main window; nullptr when none is shown.
  HWND FindDialog() const;
  HWND WaitForDialog(std::chrono::milliseconds timeout = kDefaultTimeout);
  DialogTexts ReadDialog(HWND dialog) const;
  // Presses the dialog's button (IDYES, IDNO, IDOK, IDCANCEL, ...) and waits until the dialog is gone.
  bool PressDialogButton(HWND dialog, int buttonId);
  // Waits for a dialog, reads it, answers it; the texts are returned for checks.
  DialogTexts AnswerDialog(int buttonId);

  // Each character as typed into the editor (WM_CHAR), one at a time; a line
  // break (CR LF, CR or LF) as one Enter.
  void TypeText(std::wstring_view text);
  // One key pressed and released in the editor, without modifiers.
  void PostKey(WORD virtualKey);
  // A key combination through the system's input, the program in front:
  // keys pressed in order and released in reverse, e.g. {VK_CONTROL, 'S'}.
  void PressKeys(std::initializer_list<WORD> keys);
  // The same with another window of the program in front (a dialog, the help window).
  void PressKeysIn(HWND window, std::initializer_list<WORD> keys);
  // Characters typed through the system's input into the focus of `window`,
  // brought to the front; "\r" is a press of Enter.
  void TypeInto(HWND window, std::wstring_view text);
  // A window's text as it answers WM_GETTEXT (an edit box's content).
  std::wstring WindowText(HWND window) const;
  // Keyboard input to the window of the program that has the focus, such as
  // a dialog just opened: each character as the keyboard's Unicode input.
  void TypeIntoFocus(std::wstring_view text);
  // A key combination as PressKeys gives it, to the window that has the focus.
  void PressKeysInFocus(std::initializer_list<WORD> keys);

  // A 24-bit picture of the main window in KELP_ARTIFACTS (default: the current
  // folder), named after the running test; returns the file written (empty on failure).
  std::filesystem::path Screenshot(const std::string& name = {});
  // The same for any area of the screen, such as ProgramWindowsArea.
  std::filesystem::path ScreenshotOf(const RECT& area, const std::string& name = {});
  // The smallest rectangle around every visible window of the program: the main
  // window with its open menus and dialogs, as a person sees them together.
  RECT ProgramWindowsArea() const;

  // Polls every 50 ms; false (and a test failure naming what) when time runs out.
  bool WaitUntil(const std::function<bool()>& condition, const std::string& what,
                 std::chrono::milliseconds timeout = kDefaultTimeout) const;

  // Ends the program at once, as a crash or a power cut would: no question,
  // no save, and whatever it kept on disk stays.
  void EndAbruptly();

  // Asks the program to close (WM_CLOSE), answering questions with answer; true when it ended.
  // Under Wine a process takes about two seconds to end after its window closes.
  bool Close(int answer = IDNO, std::chrono::milliseconds timeout = 10s);

 private:
  void Start(const std::vector<std::wstring>& arguments, StartKind kind);
  void WaitForMainWindow();
  HWND FindToolBarWith(int commandId) const;
  bool BringToFront(HWND window);
  bool IsInFront() const;
  void EndProcess();

  PROCESS_INFORMATION process_{};
  DWORD processId_ = 0;
  HWND mainWindow_ = nullptr;
};

// Where kelp.exe is: KELP_E2E_EXE, else ..\app\kelp.exe from this program's folder.
std::filesystem::path KelpExecutable();
// One argument quoted as the C runtime parses it back.
std::wstring QuoteArgument(const std::wstring& argument);
// The clipboard's text as another program sets it; `privateMark` adds the
// format password managers use to keep a copy out of every history.
void PutClipboardText(const std::wstring& text, bool privateMark = false);

}  // namespace kelp::e2e
