// The TAB length and multiclipboard depth prompts as a person uses them: the
// configuration menu opened from its button, the item chosen by keys from the
// bottom of the menu, a number typed into the input box, the message read and
// answered, and the prompt opened again to see the value in use.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/tool_buttons.h"

namespace kelp::e2e {
namespace {

// How far each item lies from the bottom of the configuration menu.
enum class ConfigItem { MultiClpDepth = 3, TabLength = 4 };

struct Prompt {
  ConfigItem item;
  const wchar_t* caption;
  const wchar_t* messageTitle;
};
constexpr Prompt kTabLength{ConfigItem::TabLength, L"Set TAB length", L"Tab length"};
constexpr Prompt kDepth{ConfigItem::MultiClpDepth, L"Set Multiclipboard depth", L"Multiclipboard depth"};

// The prompt's input box, opened through the menu.
HWND OpenPrompt(KelpDriver& kelp, const Prompt& prompt) {
  kelp.ClickToolButtonWithMouse(kConfigButton);
  if (!kelp.WaitUntil([&] { return kelp.FindPopupMenu() != nullptr; }, "the configuration menu")) return nullptr;
  for (int i = 0; i < static_cast<int>(prompt.item); ++i) kelp.PressKeys({VK_UP});
  kelp.PressKeys({VK_RETURN});
  const HWND box = kelp.WaitForDialog();
  if (box) {
    EXPECT_EQ(kelp.ReadDialog(box).title, prompt.caption);
  }
  return box;
}

HWND ValueBox(HWND box) { return ::FindWindowExW(box, nullptr, L"Edit", nullptr); }

// The value the prompt starts from: the one in use. The box is cancelled again.
std::wstring ValueInUse(KelpDriver& kelp, const Prompt& prompt) {
  const HWND box = OpenPrompt(kelp, prompt);
  if (!box) return {};
  const std::wstring value = kelp.WindowText(ValueBox(box));
  kelp.PressDialogButton(box, IDCANCEL);
  return value;
}

struct EntryCase {
  const Prompt* prompt;
  const wchar_t* typed;
  const wchar_t* instruction;  // of the message; nullptr when none comes
  const wchar_t* content;
  const wchar_t* inUseAfter;
};

TEST(PreferencesEndToEnd, AnEntryOutOfRangeNamesTheRangeAndKeepsTheValueALetterResetsToTheDefault) {
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return !kelp.StatusPanel(3).empty(); }, "the start-up finished"));
  const wchar_t* const kTabRange = L"Please specify a value from 1 to 64...";
  const wchar_t* const kDepthRange = L"Please specify a value from 1 to 100...";
  const wchar_t* const kNoNumber = L"Please specify a valid numeric value...";
  const EntryCase cases[] = {
      {&kTabLength, L"4", nullptr, nullptr, L"4"},
      {&kTabLength, L"0", kTabRange, L"Still using 4 spaces.", L"4"},
      {&kTabLength, L"-1", kTabRange, L"Still using 4 spaces.", L"4"},
      {&kTabLength, L"65", kTabRange, L"Still using 4 spaces.", L"4"},
      {&kTabLength, L"four", kNoNumber, L"Now using 8 spaces by default.", L"8"},
      {&kTabLength, L"0", kTabRange, L"Still using 8 spaces.", L"8"},
      {&kDepth, L"20", nullptr, nullptr, L"20"},
      {&kDepth, L"0", kDepthRange, L"Still using 20.", L"20"},
      {&kDepth, L"101", kDepthRange, L"Still using 20.", L"20"},
      {&kDepth, L"x", kNoNumber, L"Now using 10 by default.", L"10"},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.prompt->caption) + L": " + c.typed));
    const HWND box = OpenPrompt(kelp, *c.prompt);
    ASSERT_NE(box, nullptr);
    kelp.TypeInto(box, std::wstring(c.typed) + L"\r");
    ASSERT_TRUE(kelp.WaitUntil([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }, "the input box closed"));
    if (c.instruction) {
      const DialogTexts message = kelp.AnswerDialog(IDOK);
      EXPECT_EQ(message.title, c.prompt->messageTitle);
      const std::wstring texts = message.Joined();
      EXPECT_NE(texts.find(c.instruction), std::wstring::npos) << testing::PrintToString(texts);
      EXPECT_NE(texts.find(c.content), std::wstring::npos) << testing::PrintToString(texts);
    }
    // Opening the prompt again finds no message in the way, and shows the value in use.
    EXPECT_EQ(ValueInUse(kelp, *c.prompt), c.inUseAfter);
  }
  EXPECT_TRUE(kelp.Close());
}

}  // namespace
}  // namespace kelp::e2e
