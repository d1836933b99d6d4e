// The About and quick help windows, created in-process: their controls and
// texts, the glass decision, the gradient, the links, and closing.
#include "tests/win/main_form_fixture.h"

#include "app/dialogs/about_form.h"
#include "app/dialogs/help_form.h"
#include "core/about/about_texts.h"
#include "core/about/scrambled_store.h"
#include "platform/shell/machine_identifier.h"
#include "platform/text/system_code_page.h"
#include "platform/text/text_convert.h"

namespace kelp::testing {
namespace {

// Gives a window's title or a control's text. GetWindowTextLengthW leaves out the closing null, so
// the buffer gets one unit more, and the second resize cuts it to what was copied: "Home" takes a
// buffer of 5 and ends at 4. A null handle gives an empty text.
std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ChildText(const ModalForm& form, int id) { return TextOf(::GetDlgItem(form.Handle(), id)); }

// The control's rectangle in the form's client coordinates. GetWindowRect answers in screen
// coordinates, so both corners are mapped from the screen (the null window) to the form, and a
// result does not depend on where the form stands.
RECT ChildPlace(const ModalForm& form, int id) {
  RECT r;
  HWND child = ::GetDlgItem(form.Handle(), id);
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// RECT has no comparison of its own. This one is found by plain name lookup from the tests but not
// from inside GoogleTest's templates, which is why rectangles are compared as EXPECT_TRUE(a == b)
// and not with EXPECT_EQ.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The expected address, decoded from the same store with the system code page, so that a test
// names a role instead of spelling the text out.
std::wstring Stored(ScrambledRole role) { return ToWide(DecodeConstantText(role, SystemCodePage())); }

// A modal loop that does not end fails the test instead of hanging the run.
class Watchdog {
 public:
  // The timer belongs to no window, so its callback runs when this thread's message loop
  // dispatches it, here after 15 seconds. The target is set after the timer starts, which is in
  // time because no message is dispatched in between.
  explicit Watchdog(HWND window) : timer_(::SetTimer(nullptr, 0, 15000, &Fire)) { target_ = window; }
  ~Watchdog() { ::KillTimer(nullptr, timer_); }
  static inline bool fired = false;

 private:
  // The flag is set before the window goes, so that a test can tell a forced end from a normal
  // close.
  static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD) {
    fired = true;
    ::DestroyWindow(target_);
  }
  // Static because a timer callback is handed no object. One watchdog at a time is the rule: a
  // second would take over the first one's target.
  static inline HWND target_ = nullptr;
  UINT_PTR timer_;
};

class AboutFormTest : public ::testing::Test {
 protected:
  void TearDown() override { Application::Instance().ProcessMessages(); }
  // The form gets a callback that only records addresses, so no browser starts. It captures the
  // fixture, which therefore has to outlive the form; forms local to a test body do not break
  // this.
  AboutForm MakeForm() {
    return AboutForm([this](const std::wstring& address) { opened.push_back(address); });
  }
  // Addresses in the order in which the form asked for them.
  std::vector<std::wstring> opened;
};

TEST_F(AboutFormTest, ShowsItsTextsInItsPlaces) {
  AboutForm about([](const std::wstring&) {});
  // The -1 stands for a system without the blur function, so the window looks the same whatever
  // the desktop's own settings are.
  about.enableBlurBehind = [](HWND, bool, HRGN, DWORD, bool) { return -1L; };
  about.Create(nullptr);
  about.Show();
  ASSERT_TRUE(about.IsOpen());
  EXPECT_EQ(TextOf(about.Handle()), L"About...");
  RECT client;
  ::GetClientRect(about.Handle(), &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 170);
  const LONG style = ::GetWindowLongW(about.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));

  const AboutTexts texts = MakeAboutTexts(SystemCodePage());
  // Places are left, top, right, bottom in client coordinates, with right and bottom outside the
  // control: Home at {159, 139, 249, 164} is 90 wide and 25 high.
  const struct {
    int id;
    std::wstring text;
    RECT place;
  } controls[] = {
      {kTarnLabelId, ToWide(texts.makerLink), {14, 151, 144, 171}},
      {kProdNameLabelId, ToWide(texts.productName), {131, 6, 356, 51}},
      {kInfoLabelId, ToWide(texts.info), {165, 73, 385, 133}},
      {kHomeBtId, L"Home", {159, 139, 249, 164}},
      {kDonateBtId, L"Donate", {255, 139, 345, 164}},
      {kContactBtId, L"", {351, 139, 391, 164}},
      {kGoldPanelId, L"", {0, 0, 12, 170}},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(ChildText(about, c.id), c.text);
    EXPECT_TRUE(ChildPlace(about, c.id) == c.place);
  }
  // The table compares the label with what MakeAboutTexts returns, so a wrong version there would
  // match itself. This line holds the version and the blank line after it to literal text.
  EXPECT_NE(ChildText(about, kInfoLabelId).find(L"version 4.3 (build 043000)\r\n\r\n"), std::wstring::npos);
  about.Close();
  EXPECT_FALSE(about.IsOpen());
}

TEST_F(AboutFormTest, GlassFollowsTheBlurCallAndTheGradientFillsTheBackPicture) {
  // Only -1 means no glass. The third result is E_FAIL, which is negative as a long, so a form
  // that took every negative result for a missing function would fail that row.
  const struct {
    long result;
    bool glass;
    COLORREF color;
  } cases[] = {
      {-1, false, RGB(240, 240, 240)},                                // no such function: flat, light grey
      {0, true, RGB(73, 50, 35)},                                     // glass
      {static_cast<long>(0x80004005L), true, RGB(73, 50, 35)},        // an error code still means glass
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    AboutForm about([](const std::wstring&) {});
    // The starting values are the opposite of what is expected below, so a blur call that never
    // comes fails the checks too.
    struct Call {
      bool enable = false;
      DWORD flags = 0;
      bool transition = true;
      RECT region{};
    } call;
    // The region's box is read inside the call, while the handle is sure to be valid; only the
    // copied rectangle is looked at afterwards.
    about.enableBlurBehind = [&](HWND, bool enable, HRGN region, DWORD flags, bool transition) {
      call = {enable, flags, transition, {}};
      ::GetRgnBox(region, &call.region);
      return c.result;
    };
    about.Create(nullptr);
    about.Show();
    EXPECT_TRUE(call.enable);
    EXPECT_EQ(call.flags, 3u);
    EXPECT_FALSE(call.transition);
    EXPECT_TRUE(call.region == (RECT{50, 0, 350, 50}));
    EXPECT_EQ(about.GlassFrame(), c.glass);
    EXPECT_EQ(about.Color(), c.color);
    // IsWindowVisible also asks whether the parent is visible, so this check means something only
    // after Show.
    EXPECT_EQ(::IsWindowVisible(::GetDlgItem(about.Handle(), kGoldPanelId)) != FALSE, c.glass);

    const SIZE size = about.BakImageSize();
    EXPECT_EQ(size.cx, 200);
    EXPECT_EQ(size.cy, 100);
    // Two opposite corners and the middle fix the gradient. The middle lies within one step of the
    // corners' average: red (241 + 172) / 2 = 206.5 against 206, green 203.5 against 204, blue
    // 200.5 against 200.
    EXPECT_EQ(about.BakImagePixel(0, 0), RGB(241, 240, 239));
    EXPECT_EQ(about.BakImagePixel(199, 99), RGB(172, 167, 162));
    EXPECT_EQ(about.BakImagePixel(100, 50), RGB(206, 204, 200));
  }
}

TEST_F(AboutFormTest, EveryLinkOpensItsAddressInTheBrowser) {
  AboutForm about = MakeForm();
  about.Create(nullptr);
  about.Show();
  ::SendMessageW(about.Handle(), WM_COMMAND, MAKEWPARAM(kTarnLabelId, STN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(about.Handle(), kTarnLabelId)));
  // BM_CLICK makes a button notify its parent as a real click does. The label is a static control
  // without such a message, so its click notification is sent to the form directly above.
  for (int id : {kHomeBtId, kDonateBtId, kContactBtId}) ::SendMessageW(::GetDlgItem(about.Handle(), id), BM_CLICK, 0, 0);
  const std::vector<std::wstring> expected = {
      Stored(ScrambledRole::MakerWebAddress), Stored(ScrambledRole::HomePageAddress),
      Stored(ScrambledRole::DonationPageAddress),
      ToWide(ContactRequestAddress(BuildMachineIdentifier(), SystemCodePage()))};
  // Comparing the whole list checks the order of the clicks and that no address was opened twice.
  EXPECT_EQ(opened, expected);
  // rfind with position 0 is a test for a prefix: the contact address is the stored page followed
  // by a query.
  EXPECT_EQ(opened.back().rfind(Stored(ScrambledRole::ContactPageAddress) + L"?", 0), 0u);
}

TEST_F(AboutFormTest, ARealModalShowingHoldsTheOwnerUntilItCloses) {
  // Declared before the form, so it is destroyed after it and the form never outlives its owner.
  WindowHandle owner(::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                       nullptr));
  AboutForm about = MakeForm();
  about.Create(owner.get());
  bool ownerHeld = false;
  // The blur call serves as a probe: it comes while the form is being shown, when the owner must
  // already be disabled.
  about.enableBlurBehind = [&](HWND, bool, HRGN, DWORD, bool) {
    ownerHeld = !::IsWindowEnabled(owner.get());
    return -1L;
  };
  ::PostMessageW(about.Handle(), WM_CLOSE, 0, 0);
  // ShowModal returns only once the window is closed, so the close message had to be posted
  // beforehand; it waits in the queue for the modal loop.
  Watchdog watchdog(about.Handle());
  about.ShowModal(owner.get());
  EXPECT_FALSE(Watchdog::fired);
  EXPECT_TRUE(ownerHeld);
  EXPECT_FALSE(about.IsOpen());
  EXPECT_TRUE(::IsWindowEnabled(owner.get()));
}

TEST_F(AboutFormTest, HelpShowsTheHotKeysExactly) {
  const std::wstring text = ToWide(QuickHelpText());
  EXPECT_EQ(text.rfind(L"Hot keys quick help\r\n\r\nCtrl+N\t\t\tNew document\r\nCtrl+O\t\t\tOpen file\r\n", 0), 0u);
  EXPECT_NE(text.find(L"\r\nCtrl+V, Shift+Ins\tPaste from clipboard\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"\r\nCtrl+Shift+Z\t\tRedo\r\nF1\t\t\tThis help\r\n\r\nTip: "), std::wstring::npos);
  EXPECT_TRUE(text.ends_with(L"hold Ctrl key down to\r\ndeactivate momentarily \"Automatic copy selection to "
                             L"clipboard\"."));
  // Counting starts at 1 because 24 line breaks separate 25 lines. Each search goes on 2 units
  // further, past the "\r\n" just found.
  std::size_t lines = 1;
  for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 25u);

  HelpForm help;
  int beeps = 0;
  help.beep = [&] { ++beeps; };
  help.Create(nullptr);
  EXPECT_EQ(ChildText(help, kHelpLabelId), L"");  // the text is set as the window shows
  help.Show();
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(TextOf(help.Handle()), L"Quick help...");
  EXPECT_EQ(ChildText(help, kHelpLabelId), text);
  EXPECT_EQ(ChildText(help, kHelpCloseBtId), L"Close");
  // The designed size at least, grown where the font needs it (see the layout's test below).
  RECT client;
  ::GetClientRect(help.Handle(), &client);
  EXPECT_GE(client.right, 344);
  EXPECT_GE(client.bottom, 381);
  EXPECT_TRUE(::GetWindowLongW(help.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(::GetWindowLongW(help.Handle(), GWL_STYLE) & WS_SYSMENU);
  // The button keeps 8 pixels from the right and bottom edges and measures 75 by 22, however far
  // the window has grown. At the designed 344 by 381 it is {261, 351, 336, 373}.
  EXPECT_TRUE(ChildPlace(help, kHelpCloseBtId) ==
              (RECT{client.right - 83, client.bottom - 30, client.right - 8, client.bottom - 8}));
}

TEST_F(AboutFormTest, HelpClosesOnEscapeAndItsButtonNotOnEnter) {
  const struct {
    const char* label;
    std::function<void(HWND)> act;
    bool closes;
  } cases[] = {
      {"Enter", [](HWND w) { ::SendMessageW(w, WM_KEYDOWN, VK_RETURN, 0); }, false},
      {"a letter", [](HWND w) { ::SendMessageW(w, WM_KEYDOWN, 'A', 0); }, false},
      {"Escape", [](HWND w) { ::SendMessageW(w, WM_KEYDOWN, VK_ESCAPE, 0); }, true},
      {"Close", [](HWND w) { ::SendMessageW(::GetDlgItem(w, kHelpCloseBtId), BM_CLICK, 0, 0); }, true},
  };
  // Each case gets a new form, since a closing case would leave nothing for the next one to act
  // on.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    HelpForm help;
    help.beep = nullptr;
    help.Create(nullptr);
    help.Show();
    c.act(help.Handle());
    EXPECT_EQ(!help.IsOpen(), c.closes);
  }
}

TEST_F(AboutFormTest, EscapeOnAnyPartOfTheModalHelpWindowClosesIt) {
  HelpForm help;
  help.beep = nullptr;
  help.Create(nullptr);
  // The keys are posted to the button and not to the form, so Escape has to work for a message
  // aimed at a child window.
  HWND button = ::GetDlgItem(help.Handle(), kHelpCloseBtId);
  ::PostMessageW(button, WM_KEYDOWN, VK_RETURN, 0);
  ::PostMessageW(button, WM_KEYDOWN, VK_ESCAPE, 0);
  Watchdog watchdog(help.Handle());
  help.ShowModal(nullptr);
  EXPECT_FALSE(Watchdog::fired);
  EXPECT_FALSE(help.IsOpen());
}

class AboutCommandTest : public MainFormTest {};

TEST_F(AboutCommandTest, EachCommandOpensAFreshWindowThatIsGoneAfterwards) {
  Start();
  // The first run shows About before the hook below is set. That is why five forms are listed at
  // the end but only four windows are recorded.
  ASSERT_EQ(dialogs_.modalForms, std::vector<std::wstring>{L"About..."});  // the first run's
  std::vector<std::wstring> opened;
  form().Help().openInBrowser = [&](const std::wstring& address) { opened.push_back(address); };
  std::vector<HWND> windows;
  // Runs while the modal window is up, the only time its handle, visibility and owner can be
  // checked.
  dialogs_.onModal = [&](ModalForm& shown) {
    windows.push_back(shown.Handle());
    EXPECT_TRUE(::IsWindowVisible(shown.Handle()));
    EXPECT_EQ(::GetWindow(shown.Handle(), GW_OWNER), form().Handle());
    if (shown.Caption() == L"About...") ::SendMessageW(::GetDlgItem(shown.Handle(), kHomeBtId), BM_CLICK, 0, 0);
  };
  form().Perform(Command::AboutBt);
  form().Perform(Command::AboutBt);
  // Quick help is reached in two ways, by the configuration menu and by F1, and both must open the
  // same window.
  form().Menus().ConfigPopup().Click(form().Menus().Item(Command::CoHotkeyshelp));
  form().FormKeyDown(VK_F1, 0);
  EXPECT_EQ(dialogs_.modalForms, (std::vector<std::wstring>{L"About...", L"About...", L"About...", L"Quick help...",
                                                            L"Quick help..."}));
  EXPECT_EQ(opened, std::vector<std::wstring>(2, Stored(ScrambledRole::HomePageAddress)));
  ASSERT_EQ(windows.size(), 4u);
  // The recorded handles must be dead, and the class searches that follow also cover the first
  // run's window, whose handle was not recorded.
  for (HWND window : windows) EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(::FindWindowW(kAboutFormClass, nullptr), nullptr);
  EXPECT_EQ(::FindWindowW(kHelpFormClass, nullptr), nullptr);
}

}  // namespace
}  // namespace kelp::testing
