/*
 * Checks the mapping functions around the task dialog and the plain message box that can stand in
 * for it. Buttons and icons are translated on the way in and the pressed button on the way out,
 * with text limits and captions handled between. The functions are called with plain values, so no
 * window opens and the cases need no order.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "platform/display/task_dialog.h"

namespace kelp {
namespace {

TEST(TaskDialogButtons, EachFlagMapsToItsCommonButton) {
  // The set's bit order differs from the task dialog's, so a shift would pass the first row only.
  const struct {
    std::uint8_t buttons;
    int flags;
  } cases[] = {
      {kButtonYes, TDCBF_YES_BUTTON},
      {kButtonNo, TDCBF_NO_BUTTON},
      {kButtonOk, TDCBF_OK_BUTTON},
      {kButtonCancel, TDCBF_CANCEL_BUTTON},
      {kButtonRetry, TDCBF_RETRY_BUTTON},
      {kButtonYes | kButtonNo, TDCBF_YES_BUTTON | TDCBF_NO_BUTTON},
      {kButtonYes | kButtonCancel, TDCBF_YES_BUTTON | TDCBF_CANCEL_BUTTON},
      {kButtonYes | kButtonNo | kButtonCancel, TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON},
      {0, 0},
  };
  // Printed as an int, because a std::uint8_t would come out as a character.
  for (const auto& c : cases) EXPECT_EQ(TaskDialogButtonFlags(c.buttons), c.flags) << int{c.buttons};
}

// Zero, where no button was pressed, counts as Cancel. Identifiers outside the five known buttons
// give kResultNone, and that includes IDCLOSE.
TEST(TaskDialogResults, PressedButtonMapsToResult) {
  const struct {
    int pressed;
    int result;
  } cases[] = {
      {IDOK, kResultOk},       {0, kResultCancel},     {IDCANCEL, kResultCancel}, {IDRETRY, kResultRetry},
      {IDYES, kResultYes},     {IDNO, kResultNo},      {IDABORT, kResultNone},    {IDIGNORE, kResultNone},
      {IDCLOSE, kResultNone},  {-1, kResultNone},      {100, kResultNone},
  };
  for (const auto& c : cases) EXPECT_EQ(TaskDialogResult(c.pressed), c.result) << c.pressed;
}

// The limit is inclusive: 1024 characters pass unchanged, while 1025 give an empty text and not a
// shortened one.
TEST(TaskDialogText, LongerThan1024CharactersGoesEmpty) {
  EXPECT_EQ(TaskDialogText(std::wstring(1024, L'x')), std::wstring(1024, L'x'));
  EXPECT_EQ(TaskDialogText(std::wstring(1025, L'x')), L"");
  EXPECT_EQ(TaskDialogText(L""), L"");
}

// The separator is two line breaks and appears when both parts have text, so a lone part gets no
// blank lines before or after it.
TEST(FallbackMessage, TextJoinsInstructionAndContentWithOneBlankLine) {
  EXPECT_EQ(FallbackMessageText(L"Save?", L"Changes will be lost."), L"Save?\r\n\r\nChanges will be lost.");
  EXPECT_EQ(FallbackMessageText(L"", L"Only content"), L"Only content");
  EXPECT_EQ(FallbackMessageText(L"Only instruction", L""), L"Only instruction");
  EXPECT_EQ(FallbackMessageText(L"", L""), L"");
}

// Two numbers lead to each message type. A number outside the pairs gives type 0, a box without an
// icon, and the caption falls back to the title passed in.
TEST(FallbackMessage, IconNumberGivesMessageTypeAndCaption) {
  const struct {
    int icon;
    UINT type;
    const wchar_t* caption;
  } cases[] = {
      {81, MB_ICONINFORMATION, L"Information"}, {106, MB_ICONINFORMATION, L"Information"},
      {84, MB_ICONWARNING, L"Warning"},         {107, MB_ICONWARNING, L"Warning"},
      {98, MB_ICONERROR, L"Error"},             {105, MB_ICONERROR, L"Error"},
      {99, MB_ICONQUESTION, L"Confirm"},        {104, MB_ICONQUESTION, L"Confirm"},
      {100, 0, L"Title"},                       {0, 0, L"Title"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FallbackMessageIcon(c.icon), c.type) << c.icon;
    EXPECT_EQ(FallbackMessageCaption(c.icon, L"Title"), c.caption) << c.icon;
  }
}

// A message box has fixed button sets. Yes with Cancel has none of its own, so it takes
// MB_YESNOCANCEL and the box also shows No. An empty set gives MB_OK, as a box needs at least one
// button.
TEST(FallbackMessage, ButtonSetGivesSmallestBoxHoldingIt) {
  const struct {
    std::uint8_t buttons;
    UINT type;
  } cases[] = {
      {kButtonOk, MB_OK},
      {kButtonYes | kButtonNo, MB_YESNO},
      {kButtonYes | kButtonNo | kButtonCancel, MB_YESNOCANCEL},
      {kButtonYes | kButtonCancel, MB_YESNOCANCEL},
      {kButtonOk | kButtonCancel, MB_OKCANCEL},
      {kButtonRetry | kButtonCancel, MB_RETRYCANCEL},
      {0, MB_OK},
  };
  for (const auto& c : cases) EXPECT_EQ(FallbackMessageButtons(c.buttons), c.type) << int{c.buttons};
}

// The five known answers come back with their own number. Zero is what a message box returns on
// failure and gives kResultNone here, whereas TaskDialogResult turns zero into Cancel.
TEST(FallbackMessage, ResultKeepsKnownAnswersOnly) {
  for (int answer : {IDOK, IDCANCEL, IDRETRY, IDYES, IDNO}) EXPECT_EQ(FallbackMessageResult(answer), answer);
  for (int answer : {0, IDABORT, IDIGNORE}) EXPECT_EQ(FallbackMessageResult(answer), kResultNone);
}

}  // namespace
}  // namespace kelp
