/*
 * Asks the user something and returns which button ended the dialog. ShowTaskDialog chooses
 * between the system's TaskDialog and, before Vista, a plain MessageBoxW. Both take the same
 * button mask, icon number and texts, which small functions translate into what each API expects.
 * Those functions show nothing themselves, so they can be called without a window appearing.
 */
#include "platform/display/task_dialog.h"

#include <commctrl.h>

#include "platform/handles.h"
#include "platform/shell/system_version.h"

namespace kelp {
namespace {

constexpr std::size_t kTaskDialogTextLimit = 1024;

using TaskDialogFunction = HRESULT(WINAPI*)(HWND, HINSTANCE, PCWSTR, PCWSTR, PCWSTR, TASKDIALOG_COMMON_BUTTON_FLAGS,
                                            PCWSTR, int*);

// Used only on the message box path, where an icon number has to become one of the standard icons
// and a caption. Custom stands for every number KindOfIcon doesn't list.
enum class MessageKind { Information, Warning, Error, Confirmation, Custom };

MessageKind KindOfIcon(int icon) {
  switch (icon) {
    case 81:
    case 106:
      return MessageKind::Information;
    case 84:
    case 107:
      return MessageKind::Warning;
    case 98:
    case 105:
      return MessageKind::Error;
    case 99:
    case 104:
      return MessageKind::Confirmation;
    default:
      return MessageKind::Custom;
  }
}

int ShowSystemTaskDialog(HWND owner, const std::wstring& title, const std::wstring& instruction,
                         const std::wstring& content, int icon, std::uint8_t buttons) {
  // Loaded by name each time, so that the activation context's comctl32 (version 6) answers.
  ModuleHandle comctl32(::LoadLibraryW(L"comctl32.dll"));
  // No DLL, no entry point or a failed call all end in kResultNone, which is not taken for a
  // button press.
  if (!comctl32) return kResultNone;
  const FARPROC address = ::GetProcAddress(comctl32.get(), "TaskDialog");
  if (!address) return kResultNone;
  const auto taskDialog = reinterpret_cast<TaskDialogFunction>(reinterpret_cast<void*>(address));

  // Named copies keep the c_str() pointers valid while the dialog is open.
  const std::wstring titleText = TaskDialogText(title);
  const std::wstring instructionText = TaskDialogText(instruction);
  const std::wstring contentText = TaskDialogText(content);
  // The 0 set here would map to kResultCancel, so the result must be tested before pressed is
  // used.
  int pressed = 0;
  const HRESULT shown = taskDialog(owner, nullptr, titleText.c_str(), instructionText.c_str(), contentText.c_str(),
                                   TaskDialogButtonFlags(buttons), MAKEINTRESOURCEW(icon), &pressed);
  // A dialog that never showed has no answer to map.
  if (FAILED(shown)) return kResultNone;
  return TaskDialogResult(pressed);
}

int ShowFallbackMessage(const std::wstring& title, const std::wstring& instruction, const std::wstring& content,
                        int icon, std::uint8_t buttons) {
  // No owner: centred on the screen; task-modal, so the program's windows wait for the answer.
  const int answer = ::MessageBoxW(nullptr, FallbackMessageText(instruction, content).c_str(),
                                   FallbackMessageCaption(icon, title).c_str(),
                                   FallbackMessageIcon(icon) | FallbackMessageButtons(buttons) | MB_TASKMODAL);
  return FallbackMessageResult(answer);
}

}  // namespace

// Each bit is translated on its own, so any combination works, and an empty mask gives 0, which
// leaves the choice of button to TaskDialog.
int TaskDialogButtonFlags(std::uint8_t buttons) {
  int flags = 0;
  if (buttons & kButtonYes) flags |= TDCBF_YES_BUTTON;
  if (buttons & kButtonNo) flags |= TDCBF_NO_BUTTON;
  if (buttons & kButtonOk) flags |= TDCBF_OK_BUTTON;
  if (buttons & kButtonCancel) flags |= TDCBF_CANCEL_BUTTON;
  if (buttons & kButtonRetry) flags |= TDCBF_RETRY_BUTTON;
  return flags;
}

int TaskDialogResult(int pressedButton) {
  switch (pressedButton) {
    case IDOK:
      return kResultOk;
    // IDCANCEL also covers closing the dialog with Escape or Alt+F4; 0 is treated the same way.
    case 0:
    case IDCANCEL:
      return kResultCancel;
    case IDRETRY:
      return kResultRetry;
    case IDYES:
      return kResultYes;
    case IDNO:
      return kResultNo;
    default:
      return kResultNone;
  }
}

// Text over the limit is dropped whole, not cut: 1024 characters pass unchanged, 1025 give an
// empty string.
std::wstring TaskDialogText(const std::wstring& text) {
  return text.size() <= kTaskDialogTextLimit ? text : std::wstring();
}

// The message box has a single text, so the two parts are joined with a blank line between them.
// If one is empty, the other stands alone without the gap.
std::wstring FallbackMessageText(const std::wstring& instruction, const std::wstring& content) {
  if (instruction.empty()) return content;
  if (content.empty()) return instruction;
  return instruction + L"\r\n\r\n" + content;
}

UINT FallbackMessageIcon(int icon) {
  switch (KindOfIcon(icon)) {
    case MessageKind::Information:
      return MB_ICONINFORMATION;
    case MessageKind::Warning:
      return MB_ICONWARNING;
    case MessageKind::Error:
      return MB_ICONERROR;
    case MessageKind::Confirmation:
      return MB_ICONQUESTION;
    case MessageKind::Custom:
      break;
  }
  // No icon flag: the box appears without an icon.
  return 0;
}

// The four known kinds replace the caller's title with a fixed word; the title is used only for a
// custom icon.
std::wstring FallbackMessageCaption(int icon, const std::wstring& title) {
  switch (KindOfIcon(icon)) {
    case MessageKind::Information:
      return L"Information";
    case MessageKind::Warning:
      return L"Warning";
    case MessageKind::Error:
      return L"Error";
    case MessageKind::Confirmation:
      return L"Confirm";
    case MessageKind::Custom:
      break;
  }
  return title;
}

// MessageBoxW offers fixed sets, so the mask is matched to the nearest one, Yes and No first, then
// Retry. Buttons may be added or lost: Yes alone shows Yes and No, Retry alone also brings Cancel,
// and OK together with Yes is left out.
UINT FallbackMessageButtons(std::uint8_t buttons) {
  const bool cancel = buttons & kButtonCancel;
  if (buttons & (kButtonYes | kButtonNo)) return cancel ? MB_YESNOCANCEL : MB_YESNO;
  if (buttons & kButtonRetry) return MB_RETRYCANCEL;
  return cancel ? MB_OKCANCEL : MB_OK;
}

// The listed answers pass through unchanged. A 0, which MessageBoxW returns when it fails, becomes
// kResultNone here, whereas TaskDialogResult turns 0 into a cancel.
int FallbackMessageResult(int messageBoxResult) {
  switch (messageBoxResult) {
    case IDOK:
    case IDCANCEL:
    case IDRETRY:
    case IDYES:
    case IDNO:
      return messageBoxResult;
    default:
      return kResultNone;
  }
}

int ShowTaskDialog(HWND owner, const std::wstring& title, const std::wstring& instruction,
                   const std::wstring& content, int icon, std::uint8_t buttons) {
  if (IsVistaOrLater()) return ShowSystemTaskDialog(owner, title, instruction, content, icon, buttons);
  // The owner is not passed on, as the message box is shown without one.
  return ShowFallbackMessage(title, instruction, content, icon, buttons);
}

}  // namespace kelp
