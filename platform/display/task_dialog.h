// The one service for messages and questions: the task dialog, or a message box where there is none.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace kelp {

// Button set, one flag per button.
enum : std::uint8_t { kButtonYes = 1, kButtonNo = 2, kButtonOk = 4, kButtonCancel = 8, kButtonRetry = 16 };
// Icon numbers the system knows; 106, 107 and 105 are further information, warning and error numbers.
enum : int { kIconInformation = 81, kIconWarning = 84, kIconError = 98, kIconQuestion = 99, kIconQuestionShield = 104 };
// Which button answered; kResultNone when no dialog could be shown.
enum : int { kResultNone = 0, kResultOk = 1, kResultCancel = 2, kResultRetry = 4, kResultYes = 6, kResultNo = 7 };

// Modal; returns one of the results above.
int ShowTaskDialog(HWND owner, const std::wstring& title, const std::wstring& instruction,
                   const std::wstring& content, int icon, std::uint8_t buttons);

// The rules above with the system's answers passed in.
int TaskDialogButtonFlags(std::uint8_t buttons);
int TaskDialogResult(int pressedButton);
// A text the task dialog cannot take whole (over 1024 characters) goes as empty.
std::wstring TaskDialogText(const std::wstring& text);
std::wstring FallbackMessageText(const std::wstring& instruction, const std::wstring& content);
// MB_ICON* for a known icon number, else 0 (no icon).
UINT FallbackMessageIcon(int icon);
// MB_OK, MB_YESNO, ...: the smallest message-box set that holds the buttons asked for.
UINT FallbackMessageButtons(std::uint8_t buttons);
int FallbackMessageResult(int messageBoxResult);
// The platform's caption for the message type; a box without an icon is captioned with the title.
std::wstring FallbackMessageCaption(int icon, const std::wstring& title);

}  // namespace kelp
