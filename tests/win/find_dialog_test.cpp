// The system's find and replace dialogs in-process: each button reports the
// texts of the fields as the user typed them, in any script, whatever the
// system's code page holds.
#include <windows.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include "app/dialogs/find_dialog.h"
#include "app/dialogs/user_dialogs.h"
#include "tests/win/test_parent_window.h"

namespace kelp::testing {
namespace {

// Filled by OwnerProcedure, which finds it through the owner window's user data.
struct Report {
  FindDialog* dialog = nullptr;
  FindDialog::Request request = FindDialog::Request::None;
  std::wstring findText;
  std::wstring replaceText;
};

LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Other messages leave before the user data is read, as it may not be set while the window is
  // being made.
  if (message != FindDialog::Message()) return ::DefWindowProcW(window, message, wParam, lParam);
  auto* report = reinterpret_cast<Report*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  const FindDialog::Request request = report->dialog->Take(lParam);
  // Closing is not recorded, so it cannot overwrite what a button reported.
  if (request == FindDialog::Request::Closed) return 0;
  *report = {report->dialog, request, report->dialog->FindText(), report->dialog->ReplaceText()};
  return 0;
}

TEST(FindDialogFields, EachButtonReportsTheTextsAsTyped) {
  using Kind = FindDialog::Kind;
  using Request = FindDialog::Request;
  // Greek, CJK and a surrogate pair together: a trip through a code page such as 1252 would lose
  // part of them.
  const std::wstring find = L"\u03A9mega \u65E5\u672C \U0001F600";
  const std::wstring replacement = L"\u0416 \U0001F600 \u00E9\u20AC";
  const struct {
    Kind kind;
    int button;
    Request request;
  } cases[] = {
      {Kind::Find, IDOK, Request::FindNext},
      {Kind::Replace, IDOK, Request::FindNext},
      {Kind::Replace, psh1, Request::Replace},
      {Kind::Replace, psh2, Request::ReplaceAll},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    FindDialog dialog(c.kind);
    Report report;
    report.dialog = &dialog;
    // Declared after the dialog and the report, so it is destroyed before what its procedure
    // points to.
    const WindowHandle owner = CreateTestParent(L"KelpFindDialogOwner", OwnerProcedure, {400, 300}, &report);
    SystemDialogs dialogs;
    ASSERT_TRUE(dialogs.ShowFindDialog(owner.get(), dialog));
    ::SetDlgItemTextW(dialog.Handle(), edt1, find.c_str());
    // Only the replace dialog has a second field; for Find the reported replacement must be empty.
    if (c.kind == Kind::Replace) ::SetDlgItemTextW(dialog.Handle(), edt2, replacement.c_str());
    ::SendMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
    // No message loop runs after the click, so the owner must have been told before SendMessageW
    // returned.
    EXPECT_EQ(report.request, c.request);
    EXPECT_EQ(report.findText, find);
    EXPECT_EQ(report.replaceText, c.kind == Kind::Replace ? replacement : L"");
    dialogs.CloseFindDialog(dialog);
  }
}

}  // namespace
}  // namespace kelp::testing
