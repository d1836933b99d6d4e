// The configuration menu's preference prompts: TAB length, the multiple
// clipboard's depth and the editor's background colour. Each takes effect at
// once and reaches the settings file when the program closes.
#include "app/main_window/main_form.h"
#include "core/settings/color_list.h"
#include "core/settings/preference_values.h"
#include "platform/display/task_dialog.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

struct NumberPrompt {
  std::u16string_view caption, prompt, messageTitle;
  PromptResult (*evaluate)(std::u16string_view entered, int current);
  std::optional<PromptMessage> (*message)(const PromptResult& result);
};

constexpr NumberPrompt kTabLengthQuestion{kTabLengthPromptCaption, kTabLengthPrompt, kTabLengthInvalidTitle,
                                        EvaluateTabLengthEntry, TabLengthEntryMessage};
constexpr NumberPrompt kMultiClpDepthQuestion{kMultiClpDepthPromptCaption, kMultiClpDepthPrompt,
                                            kMultiClpDepthInvalidTitle, EvaluateMultiClpDepthEntry,
                                            MultiClpDepthEntryMessage};

// The input box, then the entry's outcome; true when `value` changed.
bool AskNumber(UserDialogs& dialogs, HWND owner, const NumberPrompt& p, int& value) {
  std::wstring entered = std::to_wstring(value);
  if (!dialogs.InputQuery(owner, ToWide(p.caption), ToWide(p.prompt), entered)) return false;
  const PromptResult result = p.evaluate(ToU16(entered), value);
  if (result.entry == PromptEntry::Unchanged) return false;
  const bool changed = result.value != value;
  value = result.value;
  if (const std::optional<PromptMessage> message = p.message(result))
    dialogs.TaskDialog(owner, ToWide(p.messageTitle), ToWide(message->instruction), ToWide(message->content),
                       kIconInformation, kButtonOk);
  return changed;
}

}  // namespace

void MainForm::CoSettablengthClick() { AskNumber(dialogs_, hwnd_, kTabLengthQuestion, TabLength_); }

void MainForm::CoSetmulticlpdepthClick() {
  // The history keeps what it holds; the new depth applies from the next admission on.
  if (AskNumber(dialogs_, hwnd_, kMultiClpDepthQuestion, MultiClpDepth_)) clipboard_.SetMultiClpDepth(MultiClpDepth_);
}

void MainForm::CoChangetextareacolorClick() {
  COLORREF color = memo_.Color();
  std::wstring custom = ToWide(ParseColorList(ToU16(CustomColors_)));
  if (!dialogs_.ChooseColor(hwnd_, color, custom)) return;
  memo_.SetColor(color);
  CustomColors_ = ToWide(FormatColorList(ToU16(custom)));
}

}  // namespace kelp
