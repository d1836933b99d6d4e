/*
 * Each handler asks through the window's dialogs, starting from the current value, and changes
 * nothing when the user cancels. Both number prompts run through AskNumber, which writes the
 * result straight into the member and tells whether it changed. A changed clipboard depth and a
 * chosen colour are then handed on to the clipboard and the editor.
 */
#include "app/main_window/preferences.h"

#include "core/settings/color_list.h"
#include "core/settings/preference_values.h"
#include "platform/display/task_dialog.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

// `evaluate` turns the entry into a value and an outcome, `message` words that outcome or gives
// nothing, so AskNumber needs no rule of either setting.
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
  // Compared before `value` is overwritten: a result equal to the current number, say 8 over 8,
  // returns false even if a message is shown.
  const bool changed = result.value != value;
  value = result.value;
  if (const std::optional<PromptMessage> message = p.message(result))
    dialogs.TaskDialog(owner, ToWide(p.messageTitle), ToWide(message->instruction), ToWide(message->content),
                       kIconInformation, kButtonOk);
  return changed;
}

}  // namespace

void Preferences::CoSettablengthClick() {
  AskNumber(window_.dialogs, window_.window(), kTabLengthQuestion, TabLength_);
}

void Preferences::CoSetmulticlpdepthClick() {
  // The history keeps what it holds; the new depth applies from the next admission on.
  if (AskNumber(window_.dialogs, window_.window(), kMultiClpDepthQuestion, MultiClpDepth_))
    clipboard_.SetMultiClpDepth(MultiClpDepth_);
}

void Preferences::CoChangetextareacolorClick() {
  COLORREF color = window_.memo.Color();
  std::wstring custom = ToWide(ParseColorList(ToU16(CustomColors_)));
  if (!window_.dialogs.ChooseColor(window_.window(), color, custom)) return;
  window_.memo.SetColor(color);
  // Stored only after the dialog is accepted, so cancelling also drops custom colours mixed in it.
  CustomColors_ = ToWide(FormatColorList(ToU16(custom)));
}

}  // namespace kelp
