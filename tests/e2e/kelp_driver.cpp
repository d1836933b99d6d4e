/*
 * Starts kelp.exe, or takes over a running copy, and works it from outside through window
 * messages, posted commands and synthetic input. Starting ends with the search for the main
 * window, and later lookups begin from that window or from the process id. Commands that may open
 * a modal dialog are posted, and their effects are then polled for with WaitUntil, which records a
 * test failure and returns false when time runs out. The destructor closes the program, answering
 * No to questions, and ends it by force if it stays.
 */
#include "tests/e2e/kelp_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <thread>

#include "core/about/scrambled_store.h"
#include "core/settings/settings.h"
#include "platform/guards.h"
#include "platform/handles.h"

namespace kelp::e2e {
namespace {

constexpr auto kPollInterval = 50ms;
// The limit for one message, not for a whole operation: reading a status bar sends several, each
// with its own limit.
constexpr UINT kSendTimeoutMs = 5000;

std::string Narrow(std::wstring_view text) {
  std::string narrow;
  // Used for failure messages: a UTF-16 unit outside ASCII becomes one question mark, so the
  // length stays the same.
  for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  const int length = ::GetClassNameW(window, name, 256);
  // A window that has gone meanwhile gives length 0 and so an empty name, which matches no class
  // looked for.
  return std::wstring(name, length > 0 ? length : 0);
}

// WM_GETTEXT is marshalled between processes by the system; a hung program only costs the timeout.
std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &length)) return {};
  // One more than the length, because WM_GETTEXT counts the terminating null in the buffer size.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied))
    return {};
  // The text may change between the two messages, and the length may be an overestimate. With
  // length 10 and 8 copied, 8 characters remain.
  text.resize(std::min<std::size_t>(copied, length));
  return text;
}

// A timeout or a failed send gives 0, which the caller cannot tell from a real answer of 0.
LRESULT SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)) return 0;
  return static_cast<LRESULT>(result);
}

// Travels through the LPARAM of EnumWindows: the process to look for goes in, its windows come
// out.
struct WindowSearch {
  DWORD processId;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId) search->found.push_back(window);
  // TRUE keeps the enumeration going, so all windows of the process are gathered, not just the
  // first.
  return TRUE;
}

// Keeps whatever window it is given. ProgramInstances passes it to EnumWindows too, as both
// enumerations take the same kind of callback.
BOOL CALLBACK CollectChild(HWND window, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

// Keys pressed in order and released in reverse, through the system's input.
void SendKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    // The range from VK_PRIOR to VK_DOWN holds Page Up, Page Down, End, Home and the arrows. They
    // share scan codes with the numeric keypad, and the extended flag tells them apart.
    const bool extended = (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE;
    input.ki.dwFlags = flags | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    inputs.push_back(input);
  };
  // For Ctrl and G this queues Ctrl down, G down, G up, Ctrl up. One SendInput call delivers them
  // together, so no other input comes in between.
  for (WORD key : keys) add(key, 0);
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) add(*key, KEYEVENTF_KEYUP);
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Characters as the keyboard's Unicode input, to whatever window has the focus;
// "\r" is a press of Enter.
void TypeCharacters(std::wstring_view text) {
  for (const wchar_t c : text) {
    if (c == L'\r') {
      SendKeys({VK_RETURN});
      continue;
    }
    // One event for the press and one for the release. The virtual key stays 0, as
    // KEYEVENTF_UNICODE requires, and the scan code field carries the character.
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = c;
      input.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
  }
}

// Includes hidden windows; callers that want what a person sees check visibility themselves.
std::vector<HWND> TopLevelWindowsOf(DWORD processId) {
  WindowSearch search{processId, {}};
  ::EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// All descendants, in the system's order.
std::vector<HWND> ChildrenOf(HWND parent) {
  // A list taken at one moment: a window in it may be gone by the time it is used.
  std::vector<HWND> children;
  ::EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

HWND ChildOfClass(HWND parent, std::wstring_view className) {
  for (HWND child : ChildrenOf(parent))
    if (ClassOf(child) == className) return child;
  return nullptr;
}

// The class is checked as well as the id, so a label or other control with the same id is not
// taken for the button.
HWND ButtonWithId(HWND dialog, int id) {
  for (HWND child : ChildrenOf(dialog))
    if (::GetDlgCtrlID(child) == id && ClassOf(child) == L"Button") return child;
  return nullptr;
}

// Memory in the program's process, for messages that fill a buffer the system does not marshal.
class RemoteBuffer {
 public:
  // A failed allocation leaves a null address, so callers test the buffer before using it. The
  // process handle is borrowed and must outlive the buffer.
  RemoteBuffer(HANDLE process, std::size_t size)
      : process_(process), address_(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)),
        size_(size) {}
  ~RemoteBuffer() {
    // MEM_RELEASE demands a size of 0 and frees the whole allocation.
    if (address_) ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  }
  // A copy would free the same remote address a second time.
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  explicit operator bool() const { return address_ != nullptr; }
  LPARAM Address() const { return reinterpret_cast<LPARAM>(address_); }
  // Copies the full size given at construction, so the target needs room for that many bytes. A
  // partial read counts as a failure.
  bool Read(void* into) const {
    SIZE_T read = 0;
    return ::ReadProcessMemory(process_, address_, into, size_, &read) && read == size_;
  }

 private:
  HANDLE process_;
  void* address_;
  std::size_t size_;
};

std::wstring EnvironmentValue(const wchar_t* name) {
  const wchar_t* value = ::_wgetenv(name);
  // A variable that is not set and one that is empty look the same to the callers, which then use
  // their defaults.
  return value ? std::wstring(value) : std::wstring();
}

// Names a picture after the running test, or "screenshot" outside of one. Parameterized tests have
// slashes in their names, which would otherwise be read as folders.
std::string CurrentTestName() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!test) return "screenshot";
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':') c = '_';
  return name;
}

// Expects the rows as a 24-bit DIB holds them: bottom row first, blue, green, red, each row padded
// to four bytes.
bool WriteBmp24(const std::filesystem::path& file, int width, int height, const std::vector<unsigned char>& rows) {
  // Rounds up to a multiple of four: a width of 5 needs 15 bytes, and (15 + 3) & ~3 gives 16.
  const std::uint32_t rowBytes = static_cast<std::uint32_t>((width * 3 + 3) & ~3);
  BITMAPFILEHEADER header{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;  // bottom-up, as the rows are
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = rowBytes * static_cast<std::uint32_t>(height);
  header.bfType = 0x4D42;  // "BM"
  // The pixels follow straight after the two headers: 14 + 40 = 54 bytes.
  header.bfOffBits = sizeof header + sizeof info;
  header.bfSize = header.bfOffBits + info.biSizeImage;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(info.biSizeImage));
  return static_cast<bool>(out);
}

}  // namespace

std::wstring DialogTexts::Joined() const {
  std::wstring all;
  // The line break after each text keeps a search from matching across the end of one and the
  // start of the next.
  for (const auto& text : texts) all += text + L"\n";
  return all;
}

std::filesystem::path KelpExecutable() {
  // The environment variable wins; without it the program is expected in the app folder next to
  // the folder of the test executable, hence the parent taken twice.
  const std::wstring chosen = EnvironmentValue(L"KELP_E2E_EXE");
  if (!chosen.empty()) return chosen;
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(self).parent_path().parent_path() / L"app" / L"kelp.exe";
}

void PutClipboardText(const std::wstring& text, bool privateMark) {
  // Another program may hold the clipboard for a moment.
  bool opened = false;
  // Up to 20 tries 50 ms apart, so about a second in all.
  for (int attempt = 0; attempt < 20 && !(opened = ::OpenClipboard(nullptr)); ++attempt) ::Sleep(50);
  if (!opened) {
    ADD_FAILURE() << "the clipboard stayed busy";
    return;
  }
  ::EmptyClipboard();
  // Room for the terminating null, which is where readers of CF_UNICODETEXT stop.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  // The clipboard takes movable memory. After a successful SetClipboardData the system owns the
  // block, so it is not freed here.
  HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(::GlobalLock(data), text.c_str(), bytes);
  ::GlobalUnlock(data);
  ::SetClipboardData(CF_UNICODETEXT, data);
  if (privateMark) {
    // The presence of this format is the message to clipboard monitors; what the one byte holds
    // does not matter.
    const UINT mark = ::RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing");
    ::SetClipboardData(mark, ::GlobalAlloc(GMEM_MOVEABLE, 1));
  }
  ::CloseClipboard();
}

std::wstring QuoteArgument(const std::wstring& argument) {
  // An empty argument must be quoted too, or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  // Backslashes are held back until the next character shows how to write them. Before a quote,
  // one becomes three: two for itself and one to escape the quote. Before a letter, one stays one.
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes double only before a quote; the quote itself is escaped.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // The closing quote comes next, so trailing backslashes are doubled: a folder argument ending in
  // one ends in two and then the quote, which still closes the argument.
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

std::filesystem::path SettingsFile() {
  // Turns each byte into one wide character, which is right for ASCII names.
  auto wide = [](std::string_view bytes) { return std::wstring(bytes.begin(), bytes.end()); };
  const std::string program = DecodeConstant(ScrambledRole::ProgramName);
  // The names come from the core code itself, so the tests hold no second copy of them to keep in
  // step.
  const std::u16string file = SettingsFileName(std::u16string(program.begin(), program.end()));
  std::filesystem::path roaming = EnvironmentValue(L"APPDATA");
  // Falls back on the usual place of the roaming folder inside the profile.
  if (roaming.empty()) roaming = std::filesystem::path(EnvironmentValue(L"USERPROFILE")) / L"AppData" / L"Roaming";
  return roaming / wide(DecodeConstant(ScrambledRole::MakerFolderName)) /
         wide(program) / std::wstring(file.begin(), file.end());
}

std::filesystem::path RecoveryFolder() { return SettingsFile().parent_path() / L"Recovery"; }

void RemoveUnsavedCopiesLeftBehind() {
  std::error_code ignored;
  // With the error code given, a folder that does not exist yields an empty range instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(RecoveryFolder(), ignored)) {
    if (entry.path().extension() != L".unsaved") continue;
    // A copy and its lock share a name and differ in the extension.
    auto lock = entry.path();
    lock.replace_extension(L".lock");
    // Taken only when no instance holds it; it goes when closed.
    const HANDLE held = ::CreateFileW(lock.c_str(), DELETE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    // The open asks for no sharing, so it fails while an instance has the lock file open; that
    // instance's copy is left alone.
    if (held == INVALID_HANDLE_VALUE) continue;
    // Removed while the lock is still held, so no instance can claim the copy in between. Closing
    // the handle then deletes the lock file.
    std::filesystem::remove(entry.path(), ignored);
    ::CloseHandle(held);
  }
}

std::vector<DWORD> ProgramInstances() {
  std::vector<HWND> windows;
  ::EnumWindows(CollectChild, reinterpret_cast<LPARAM>(&windows));
  std::vector<DWORD> processes;
  for (HWND window : windows) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    // An instance is recognized by its visible TMainForm window, and a process with several such
    // windows is listed once.
    if (ClassOf(window) == L"TMainForm" && ::IsWindowVisible(window) &&
        std::find(processes.begin(), processes.end(), process) == processes.end())
      processes.push_back(process);
  }
  return processes;
}

KelpDriver::KelpDriver(const std::vector<std::wstring>& arguments, StartKind kind) { Start(arguments, kind); }

KelpDriver::KelpDriver(RunningInstance instance) {
  // SYNCHRONIZE serves the waits for the exit, PROCESS_TERMINATE the forced end, the query right
  // the exit code, and the memory rights RemoteBuffer.
  process_.hProcess = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                        PROCESS_VM_READ | PROCESS_VM_WRITE,
                                    FALSE, instance.processId);
  if (!process_.hProcess) {
    ADD_FAILURE() << "cannot take over process " << instance.processId << " (error " << ::GetLastError() << ")";
    return;
  }
  // OpenProcess gives no thread handle, which is why EndProcess checks for one before closing it.
  process_.dwProcessId = instance.processId;
  processId_ = instance.processId;
  WaitForMainWindow();
}

// Ends the program without a close message, as a crash would. Unlike EndProcess it leaves the
// copies of unsaved text in place, so a later start can find them. The handle stays open for
// HasExited and the destructor.
void KelpDriver::EndAbruptly() {
  if (!process_.hProcess || HasExited()) return;
  ::TerminateProcess(process_.hProcess, 1);
  ::WaitForSingleObject(process_.hProcess, 30000);
}

KelpDriver::~KelpDriver() {
  // Answers No so that a changed document does not hold up the exit. Ending by force is reported
  // on stderr and does not fail the test here.
  if (process_.hProcess && !Close(IDNO))
    std::fprintf(stderr, "kelp_driver: kelp.exe did not close in time; ending it\n");
  EndProcess();
}

void KelpDriver::Start(const std::vector<std::wstring>& arguments, StartKind kind) {
  const std::filesystem::path settings = SettingsFile();
  std::error_code ignored;
  // A first run must find no settings. For other kinds an existing file is kept as it is, with
  // whatever an earlier run stored, and a missing one is created.
  if (kind == StartKind::FirstRun) {
    std::filesystem::remove(settings, ignored);
  } else if (!std::filesystem::exists(settings, ignored)) {
    std::filesystem::create_directories(settings.parent_path(), ignored);
    const std::string program = DecodeConstant(ScrambledRole::ProgramName);
    // The smallest file that keeps the start from being a first one: the program's section with a
    // version entry.
    std::ofstream(settings, std::ios::binary) << "[" << program << "]\r\nVersion=043000\r\n";
  }
  const std::filesystem::path exe = KelpExecutable();
  std::wstring commandLine = QuoteArgument(exe.wstring());
  // Quoting each argument keeps a path with spaces in one piece. CreateProcessW may write into the
  // command line, so it needs this modifiable string.
  for (const auto& argument : arguments) commandLine += L" " + QuoteArgument(argument);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Wine's process creation has failed now and then with an internal error
  // (once, starting the program again in the soak): the host's failure, not
  // the program's, and a later try starts it.
  bool started = false;
  for (int attempt = 1;; ++attempt) {
    started = ::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process_);
    // Another error, or a third internal one, ends the loop at once. The error code is read right
    // after the call, before anything can change it.
    if (started || ::GetLastError() != ERROR_INTERNAL_ERROR || attempt == 3) break;
    std::fprintf(stderr, "kelp_driver: starting kelp.exe failed with an internal error; trying again\n");
    ::Sleep(1000);
  }
  if (!started) {
    ADD_FAILURE() << "cannot start " << Narrow(exe.wstring()) << " (error " << ::GetLastError() << ")";
    // With the handles cleared HasExited reports true and EndProcess has nothing to do.
    process_ = {};
    return;
  }
  processId_ = process_.dwProcessId;
  WaitForMainWindow();
}

void KelpDriver::WaitForMainWindow() {
  HWND found = nullptr;
  const bool appeared = WaitUntil(
      [&] {
        for (HWND window : TopLevelWindowsOf(processId_))
          if (ClassOf(window) == L"TMainForm" && ::IsWindowVisible(window)) found = window;
        // An exit ends the wait as well, so a program that dies at startup is reported at once and
        // not after the full timeout.
        return found != nullptr || HasExited();
      },
      "the visible main window (class TMainForm) of kelp.exe");
  // True with no window means that the program ended. A timeout needs no word here, as WaitUntil
  // has reported it.
  if (appeared && !found) {
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    ADD_FAILURE() << "kelp.exe ended with code " << code << " before its main window appeared";
  }
  mainWindow_ = found;
}

bool KelpDriver::HasExited() const {
  // A timeout of 0 asks without waiting. No process at all counts as exited, so Close then has
  // nothing to do.
  return !process_.hProcess || ::WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0;
}

// The condition is checked before the clock, so it runs at least once, and one that holds already
// succeeds even with a timeout of 0. The failure it records is not fatal; a test that cannot go on
// has to assert the result.
bool KelpDriver::WaitUntil(const std::function<bool()>& condition, const std::string& what,
                           std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ADD_FAILURE() << "timed out after " << timeout.count() << " ms waiting for " << what;
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

std::wstring KelpDriver::Caption() const {
  if (!mainWindow_) return {};
  wchar_t caption[1024] = {};
  ::GetWindowTextW(mainWindow_, caption, 1024);
  return caption;
}

HWND KelpDriver::Editor() const {
  // The control is looked up on each call, so one created anew in place of the old is found.
  if (!mainWindow_) return nullptr;
  // Either editing control the settings choose: the system's or the program's own.
  if (const HWND edit = ChildOfClass(mainWindow_, L"Edit")) return edit;
  return ChildOfClass(mainWindow_, L"KelpTextView");
}

std::wstring KelpDriver::EditorText() const {
  const HWND editor = Editor();
  return editor ? TextOf(editor) : std::wstring();
}

std::pair<int, int> KelpDriver::EditorSelection() const {
  const HWND editor = Editor();
  if (!editor) return {0, 0};
  // Without pointers the answer is packed in 16-bit halves: enough for test texts.
  const auto packed = static_cast<DWORD>(SendWithTimeout(editor, EM_GETSEL, 0, 0));
  // Start 7 and end 13 arrive as 0x000D0007: the low half is the start, the high half the end.
  return {LOWORD(packed), HIWORD(packed)};
}

std::pair<std::size_t, std::size_t> KelpDriver::EditorSelectionAtAnyLength() const {
  const HWND editor = Editor();
  if (!editor) return {0, 0};
  // The system carries the two offsets between the processes, as it does for
  // the edit control's own messages: the pointers are this program's.
  DWORD start = 0, end = 0;
  SendWithTimeout(editor, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

void KelpDriver::SelectInEditor(int start, int end) {
  if (const HWND editor = Editor()) SendWithTimeout(editor, EM_SETSEL, start, end);
}

std::vector<std::wstring> KelpDriver::StatusPanels() const {
  std::vector<std::wstring> panels;
  const HWND bar = mainWindow_ ? ChildOfClass(mainWindow_, STATUSCLASSNAMEW) : nullptr;
  if (!bar) return panels;
  // With no buffer given, SB_GETPARTS just returns the number of panels.
  const auto count = static_cast<int>(SendWithTimeout(bar, SB_GETPARTS, 0, 0));
  for (int index = 0; index < count; ++index) {
    // The low word of the answer is the length of the text, the high word how the panel is drawn.
    const auto lengthAndType = static_cast<DWORD>(SendWithTimeout(bar, SB_GETTEXTLENGTHW, index, 0));
    // An owner-drawn panel holds the program's own value, not text.
    if (HIWORD(lengthAndType) & (SBT_OWNERDRAW >> 8)) {
      // An empty entry holds the place, so the later panels keep their indexes.
      panels.emplace_back();
      continue;
    }
    std::wstring text(LOWORD(lengthAndType) + 1, L'\0');
    // SB_GETTEXTW writes through a pointer of the program's own process, so the text goes to a
    // buffer there and is read back.
    RemoteBuffer buffer(process_.hProcess, text.size() * sizeof(wchar_t));
    if (buffer) SendWithTimeout(bar, SB_GETTEXTW, index, buffer.Address());
    if (!buffer || !buffer.Read(text.data())) text.clear();
    // Cuts the text at its first null. A failed read left it empty, and it is still added, which
    // keeps the indexes right.
    text.resize(std::wcslen(text.c_str()));
    panels.push_back(std::move(text));
  }
  return panels;
}

std::wstring KelpDriver::StatusPanel(int index) const {
  const auto panels = StatusPanels();
  // Reads the whole bar afresh. An index out of range gives an empty text, so a test sees a plain
  // mismatch.
  return index >= 0 && index < static_cast<int>(panels.size()) ? panels[index] : std::wstring();
}

RECT KelpDriver::StatusPanelRect(int index) const {
  RECT rect{};
  const HWND bar = mainWindow_ ? ChildOfClass(mainWindow_, STATUSCLASSNAMEW) : nullptr;
  if (!bar) return rect;
  RemoteBuffer buffer(process_.hProcess, sizeof rect);
  // The bar answers in its own client coordinates; mapping the rectangle as two points turns them
  // into screen coordinates.
  if (!buffer || !SendWithTimeout(bar, SB_GETRECT, index, buffer.Address()) || !buffer.Read(&rect)) return RECT{};
  ::MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The window may have several tool bars; one without the button answers TB_COMMANDTOINDEX with -1.
HWND KelpDriver::FindToolBarWith(int commandId) const {
  if (!mainWindow_) return nullptr;
  for (HWND child : ChildrenOf(mainWindow_))
    if (ClassOf(child) == TOOLBARCLASSNAMEW && SendWithTimeout(child, TB_COMMANDTOINDEX, commandId, 0) >= 0)
      return child;
  return nullptr;
}

bool KelpDriver::IsButtonEnabled(int commandId) const {
  const HWND bar = FindToolBarWith(commandId);
  // A missing button is a failure of its own, not just a disabled one. Inside a polled condition
  // it is recorded on the first look, even if the button turns up later.
  EXPECT_NE(bar, nullptr) << "no tool bar has the button " << commandId;
  return bar && SendWithTimeout(bar, TB_ISBUTTONENABLED, commandId, 0) != 0;
}

bool KelpDriver::IsButtonChecked(int commandId) const {
  const HWND bar = FindToolBarWith(commandId);
  EXPECT_NE(bar, nullptr) << "no tool bar has the button " << commandId;
  return bar && SendWithTimeout(bar, TB_ISBUTTONCHECKED, commandId, 0) != 0;
}

// Sends the parent the command that the bar would send for a click. The button itself is not
// pressed and its state not checked; ClickToolButtonWithMouse goes through the bar.
void KelpDriver::ClickToolButton(int commandId) {
  const HWND bar = FindToolBarWith(commandId);
  if (!bar) {
    ADD_FAILURE() << "no tool bar has the button " << commandId;
    return;
  }
  // Posted: the command may open a modal dialog, which a sent message would wait for.
  ::PostMessageW(::GetParent(bar), WM_COMMAND, MAKEWPARAM(commandId, BN_CLICKED), reinterpret_cast<LPARAM>(bar));
}

// In screen coordinates. A missing button or a failed read gives an empty rectangle, which callers
// test for, and no failure is recorded.
RECT KelpDriver::ToolButtonRect(int commandId) const {
  RECT rect{};
  const HWND bar = FindToolBarWith(commandId);
  if (!bar) return rect;
  RemoteBuffer buffer(process_.hProcess, sizeof rect);
  if (!buffer || !SendWithTimeout(bar, TB_GETRECT, commandId, buffer.Address()) || !buffer.Read(&rect)) return RECT{};
  ::MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// True when the whole button can be seen: inside the client area above the status bar, inside its
// tool bar, and with no other window over its middle.
bool KelpDriver::IsToolButtonOnScreen(int commandId) const {
  const HWND bar = FindToolBarWith(commandId);
  const RECT button = ToolButtonRect(commandId);
  if (!bar || ::IsRectEmpty(&button)) return false;
  RECT area{};
  ::GetClientRect(mainWindow_, &area);
  ::MapWindowPoints(mainWindow_, nullptr, reinterpret_cast<POINT*>(&area), 2);
  if (const HWND status = ChildOfClass(mainWindow_, STATUSCLASSNAMEW)) {
    RECT statusRect{};
    ::GetWindowRect(status, &statusRect);
    // The status bar lies within the client area, so whatever reaches below its top edge would be
    // hidden.
    area.bottom = statusRect.top;
  }
  RECT barRect{};
  ::GetWindowRect(bar, &barRect);
  RECT visible{};
  ::IntersectRect(&visible, &area, &barRect);
  RECT inside{};
  // A cut button gives a smaller intersection: one from 100 to 124 in an area ending at 110 leaves
  // 100 to 110, which is not equal.
  if (!::IntersectRect(&inside, &button, &visible) || !::EqualRect(&inside, &button)) return false;
  const POINT middle{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  return ::WindowFromPoint(middle) == bar;
}

namespace {

// The middle of the button in its tool bar's client coordinates, as mouse messages carry it.
LPARAM ClientMiddle(HWND bar, RECT button) {
  // The rectangle is in screen coordinates, while mouse messages carry client ones. An edge pair
  // of 100 and 124 gives 112 before the conversion.
  POINT middle{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  ::ScreenToClient(bar, &middle);
  return MAKELPARAM(middle.x, middle.y);
}

}  // namespace

bool KelpDriver::PressToolButtonWithMouse(int commandId) {
  const HWND bar = FindToolBarWith(commandId);
  const RECT button = ToolButtonRect(commandId);
  if (!bar || ::IsRectEmpty(&button)) {
    ADD_FAILURE() << "no tool bar shows the button " << commandId;
    return false;
  }
  ::PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, ClientMiddle(bar, button));
  // The pressed state has to be seen before the release is posted, or the button might be up again
  // by the first look.
  const bool pressed = WaitUntil([&] { return SendWithTimeout(bar, TB_ISBUTTONPRESSED, commandId, 0) != 0; },
                                 "the button " + std::to_string(commandId) + " pressed under the mouse");
  // Let go far from every button: the press ends without a click.
  ::PostMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-100, -100));
  ::PostMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(-100, -100));
  // Waits for the release to be handled, so the next action starts with the button up.
  WaitUntil([&] { return SendWithTimeout(bar, TB_ISBUTTONPRESSED, commandId, 0) == 0; },
            "the button " + std::to_string(commandId) + " to come up again");
  return pressed;
}

void KelpDriver::ClickToolButtonWithMouse(int commandId) {
  const HWND bar = FindToolBarWith(commandId);
  const RECT button = ToolButtonRect(commandId);
  if (!bar || ::IsRectEmpty(&button)) {
    ADD_FAILURE() << "no tool bar shows the button " << commandId;
    return;
  }
  // Posted messages keep their order, so the bar sees the pointer arrive, press and let go at one
  // spot and makes the command out of that itself.
  const LPARAM middle = ClientMiddle(bar, button);
  ::PostMessageW(bar, WM_MOUSEMOVE, 0, middle);
  ::PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  ::PostMessageW(bar, WM_LBUTTONUP, 0, middle);
}

void KelpDriver::ResizeWindow(int width, int height) {
  if (mainWindow_)
    ::SetWindowPos(mainWindow_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// #32768 is the system's window class for popup menus, which are top-level windows and not
// children of the main one.
HWND KelpDriver::FindPopupMenu() const {
  for (HWND window : TopLevelWindowsOf(processId_))
    if (::IsWindowVisible(window) && ClassOf(window) == L"#32768") return window;
  return nullptr;
}

void KelpDriver::SendCommand(int commandId) {
  // A high word of 0 marks the command as coming from a menu. It is posted, so a modal dialog it
  // opens does not block the test.
  if (mainWindow_) ::PostMessageW(mainWindow_, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

// #32770 is the system's dialog class, which message boxes share. With several dialogs open, the
// first in the system's order is returned.
HWND KelpDriver::FindDialog() const {
  for (HWND window : TopLevelWindowsOf(processId_))
    if (window != mainWindow_ && ::IsWindowVisible(window) && ClassOf(window) == L"#32770") return window;
  return nullptr;
}

HWND KelpDriver::WaitForDialog(std::chrono::milliseconds timeout) {
  HWND dialog = nullptr;
  // The condition stores the window it finds, so the dialog returned is the one that ended the
  // wait, or null after a timeout.
  WaitUntil([&] { return (dialog = FindDialog()) != nullptr; }, "a dialog of kelp.exe", timeout);
  return dialog;
}

DialogTexts KelpDriver::ReadDialog(HWND dialog) const {
  DialogTexts read;
  if (!dialog) return read;
  wchar_t title[512] = {};
  ::GetWindowTextW(dialog, title, 512);
  read.title = title;
  for (HWND child : ChildrenOf(dialog)) {
    // Hidden labels are left out, as the result stands for what a person can read.
    if (ClassOf(child) != L"Static" || !::IsWindowVisible(child)) continue;
    std::wstring text = TextOf(child);
    if (!text.empty()) read.texts.push_back(std::move(text));
  }
  return read;
}

bool KelpDriver::PressDialogButton(HWND dialog, int buttonId) {
  const HWND button = ButtonWithId(dialog, buttonId);
  if (!button && buttonId != IDCANCEL) {
    ADD_FAILURE() << "the dialog \"" << Narrow(ReadDialog(dialog).title) << "\" has no button " << buttonId;
    return false;
  }
  // WM_COMMAND as the button sends it; the task dialog and message boxes both end on it.
  // Every dialog takes IDCANCEL as Escape, button or not.
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  // Hidden counts as closed too, since a program may keep a dialog's window for later use.
  return WaitUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); },
                   "the dialog to close after pressing button " + std::to_string(buttonId));
}

DialogTexts KelpDriver::AnswerDialog(int buttonId) {
  const HWND dialog = WaitForDialog();
  if (!dialog) return {};
  // Read before the button is pressed, since the window and its texts are gone afterwards.
  DialogTexts read = ReadDialog(dialog);
  PressDialogButton(dialog, buttonId);
  return read;
}

void KelpDriver::TypeText(std::wstring_view text) {
  const HWND editor = Editor();
  if (!editor) {
    ADD_FAILURE() << "no editor to type into";
    return;
  }
  // A line break of any kind is one press of Enter, which the editor turns into CR LF.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Skips the LF of a CR LF pair, because its CR was already sent as Enter. A lone LF is sent as
    // CR below, so each kind of break gives one Enter.
    if (text[i] == L'\n' && i > 0 && text[i - 1] == L'\r') continue;
    SendWithTimeout(editor, WM_CHAR, text[i] == L'\n' ? L'\r' : text[i], 1);
  }
}

void KelpDriver::PostKey(WORD virtualKey) {
  const HWND editor = Editor();
  if (!editor) return;
  const UINT scan = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  // The low 16 bits are the repeat count, 1, and the scan code starts at bit 16. The release also
  // sets bit 30, the key was down before, and bit 31, it is being let go.
  const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
  const LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
  ::PostMessageW(editor, WM_KEYDOWN, virtualKey, down);
  ::PostMessageW(editor, WM_KEYUP, virtualKey, up);
}

bool KelpDriver::BringToFront(HWND window) {
  if (!window) return false;
  ::SetForegroundWindow(window);
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  // Windows may refuse a change of the foreground window, so the request is repeated for up to two
  // seconds.
  while (::GetForegroundWindow() != window && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPollInterval);
    ::SetForegroundWindow(window);
  }
  return ::GetForegroundWindow() == window;
}

void KelpDriver::PressKeys(std::initializer_list<WORD> keys) {
  // System input goes to whichever window has the focus, so the main window must be in front
  // before the keys are sent.
  if (!BringToFront(mainWindow_)) ADD_FAILURE() << "kelp.exe did not come to the front for keys";
  SendKeys(keys);
}

void KelpDriver::PressKeysIn(HWND window, std::initializer_list<WORD> keys) {
  if (!BringToFront(window)) ADD_FAILURE() << "the window did not come to the front for keys";
  SendKeys(keys);
}

void KelpDriver::TypeInto(HWND window, std::wstring_view text) {
  if (!BringToFront(window)) ADD_FAILURE() << "the window did not come to the front for typing";
  TypeCharacters(text);
}

std::wstring KelpDriver::WindowText(HWND window) const { return TextOf(window); }

bool KelpDriver::IsInFront() const {
  DWORD owner = 0;
  ::GetWindowThreadProcessId(::GetForegroundWindow(), &owner);
  // Any window of the program counts, a dialog or a menu as much as the main one.
  return owner == processId_;
}

void KelpDriver::TypeIntoFocus(std::wstring_view text) {
  // Brings nothing to the front, which would move the focus away from the window the test is
  // working in.
  if (!IsInFront()) ADD_FAILURE() << "no window of kelp.exe in front to type into";
  TypeCharacters(text);
}

void KelpDriver::PressKeysInFocus(std::initializer_list<WORD> keys) {
  if (!IsInFront()) ADD_FAILURE() << "no window of kelp.exe in front for keys";
  SendKeys(keys);
}

std::filesystem::path KelpDriver::Screenshot(const std::string& name) {
  if (!mainWindow_) return {};
  // The picture is copied from the screen, so a window lying over this one would be in it.
  BringToFront(mainWindow_);
  ::RedrawWindow(mainWindow_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT area{};
  ::GetWindowRect(mainWindow_, &area);
  return ScreenshotOf(area, name);
}

RECT KelpDriver::ProgramWindowsArea() const {
  RECT area{};
  for (HWND window : TopLevelWindowsOf(processId_)) {
    RECT rect{};
    // The union with an empty rectangle is the other one, so the first visible window sets the
    // area and later ones widen it.
    if (::IsWindowVisible(window) && ::GetWindowRect(window, &rect)) ::UnionRect(&area, &area, &rect);
  }
  // Parts beyond the primary screen are cut off, as there is nothing there to copy.
  const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::IntersectRect(&area, &area, &screen);
  return area;
}

COLORREF ScreenPicture::At(int x, int y) const {
  const std::size_t rowBytes = static_cast<std::size_t>((width * 3 + 3) & ~3);
  // Rows are stored from the bottom up. In a picture 5 wide and 3 high, with rows of 16 bytes,
  // pixel (1, 0) lies at 2 * 16 + 3 = 35. The point must be inside the picture; it is not checked
  // here.
  const std::size_t at = static_cast<std::size_t>(height - 1 - y) * rowBytes + static_cast<std::size_t>(x) * 3;
  return RGB(rows[at + 2], rows[at + 1], rows[at]);
}

ScreenPicture CaptureScreen(const RECT& area) {
  std::this_thread::sleep_for(200ms);  // the program paints in its own time
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  // An empty picture is the sign of failure here and below; ScreenshotOf recognizes it by its
  // empty rows.
  if (width <= 0 || height <= 0) return {};

  ScreenDC screen(::GetDC(nullptr));
  MemoryDC memory(::CreateCompatibleDC(screen.get()));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A positive height asks for rows from the bottom up, the order that At and WriteBmp24 count on.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  BitmapHandle picture(::CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!picture || !bits) return {};
  // Declared after the bitmap and the device context, so it is destroyed before both.
  SelectedObject selected(memory.get(), picture.get());
  // CAPTUREBLT brings in layered windows as well. GDI may still hold drawing back in a batch, so
  // the flush after this comes before the bits are read.
  if (!::BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY | CAPTUREBLT)) return {};
  ::GdiFlush();
  const std::size_t size = static_cast<std::size_t>((width * 3 + 3) & ~3) * static_cast<std::size_t>(height);
  // The bits belong to the bitmap and go with it, hence the copy.
  return {width, height, std::vector<unsigned char>(static_cast<unsigned char*>(bits),
                                                     static_cast<unsigned char*>(bits) + size)};
}

std::filesystem::path KelpDriver::ScreenshotOf(const RECT& area, const std::string& name) {
  // An area without size gives an empty path and no failure, unlike a copy or a write that goes
  // wrong.
  if (area.right <= area.left || area.bottom <= area.top) return {};
  const ScreenPicture picture = CaptureScreen(area);
  if (picture.rows.empty()) {
    ADD_FAILURE() << "cannot copy the picture from the screen";
    return {};
  }

  const std::wstring folderSetting = EnvironmentValue(L"KELP_ARTIFACTS");
  const std::filesystem::path folder =
      folderSetting.empty() ? std::filesystem::current_path() : std::filesystem::path(folderSetting);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // Without a name the file is called after the test, so a second unnamed picture in one test
  // replaces the first.
  const std::filesystem::path file = folder / ((name.empty() ? CurrentTestName() : name) + ".bmp");
  if (!WriteBmp24(file, picture.width, picture.height, picture.rows)) {
    ADD_FAILURE() << "cannot write " << file.string();
    return {};
  }
  return file;
}

// Returns false when the program is still running at the deadline and records no failure itself,
// so a test has to check the result.
bool KelpDriver::Close(int answer, std::chrono::milliseconds timeout) {
  if (HasExited()) return true;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Due at once, so the first pass already asks the program to close.
  auto nextClose = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < deadline) {
    if (HasExited()) return true;
    // Dialogs come first: while a modal one is open the main window cannot act on a close.
    if (const HWND dialog = FindDialog()) {
      // A question gets the answer asked for; a mere message gets its only button.
      int button = answer;
      // With the answer No and a box that has just OK, OK is pressed; if that is missing too,
      // IDCANCEL is sent.
      if (!ButtonWithId(dialog, button)) button = ButtonWithId(dialog, IDOK) ? IDOK : IDCANCEL;
      ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(ButtonWithId(dialog, button)));
    } else if (std::chrono::steady_clock::now() >= nextClose) {
      // Other windows of the program (About, help) first; a close asked for while
      // one of them was modal may have gone unheard, so it is asked again.
      for (HWND window : TopLevelWindowsOf(processId_))
        if (window != mainWindow_ && ::IsWindowVisible(window) &&
            (::GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
          ::PostMessageW(window, WM_CLOSE, 0, 0);
      if (mainWindow_ && ::IsWindowVisible(mainWindow_)) ::PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
      // The loop looks for dialogs every 50 ms but repeats the close request just once a second,
      // giving the program time to act on it.
      nextClose = std::chrono::steady_clock::now() + 1s;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  // The program may have gone during the last pause, so the state is asked once more.
  return HasExited();
}

HWND KelpDriver::FindProgramWindow(std::wstring_view className) const {
  for (HWND window : TopLevelWindowsOf(processId_))
    if (::IsWindowVisible(window) && ClassOf(window) == className) return window;
  return nullptr;
}

void KelpDriver::EndProcess() {
  if (!process_.hProcess) return;
  // The wait after the forced end matters: until the process is gone its lock files count as held,
  // and the clean-up would skip its copies.
  if (!HasExited()) {
    ::TerminateProcess(process_.hProcess, 1);
    ::WaitForSingleObject(process_.hProcess, 5000);
    // Its copies of unsaved text would be offered to the next test's program.
    RemoveUnsavedCopiesLeftBehind();
  }
  if (process_.hThread) ::CloseHandle(process_.hThread);
  ::CloseHandle(process_.hProcess);
  // Clearing the handles makes a second call do nothing.
  process_ = {};
}

}  // namespace kelp::e2e
