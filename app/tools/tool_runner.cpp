// The Tools menu's line filters and HTML converter. Each tool computes its
// edit in core from the editor's text and selection; the edit reaches the
// editor as one replacement, so a pass over a long text costs one new text.
#include <windows.h>

#include <optional>

#include "app/tools/tool_runner.h"
#include "core/text/tab_length.h"
#include "core/tools/html_convert.h"
#include "platform/guards.h"
#include "platform/text/text_convert.h"
#include "platform/text/user_collation.h"

namespace kelp {

std::pair<TextEdit, std::size_t> ToolRunner::EditOfText(const ToolEdit& tool) const {
  const Selection selection{static_cast<std::size_t>(window_.memo.SelStart()),
                            static_cast<std::size_t>(window_.memo.SelLength())};
  std::pair<TextEdit, std::size_t> result;
  window_.memo.ReadText([&](std::u16string_view text) { result = {tool(text, selection), text.size()}; });
  return result;
}

bool ToolRunner::ApplyToolEdit(TextEdit edit, std::size_t textLength) {
  if (!edit.changed) return false;
  // The own control takes every break in as CR LF: the caret goes where the text it then holds puts it.
  if (!window_.memo.UsesStandardControl())
    if (std::optional<TextEdit> mended = WithCrLfBreaks(edit)) edit = std::move(*mended);
  {
    RedrawSuspended quiet(window_.memo.Handle());
    // Neither replacement can be undone, and both empty the editor's undo
    // history: an undo after a tool would bring back a text it never saw.
    if (edit.start == 0 && edit.length == textLength) {
      window_.memo.SetText(std::move(edit.replacement));
    } else {
      window_.memo.SetSel(static_cast<int>(edit.start), static_cast<int>(edit.length));
      window_.memo.ReplaceSel(edit.replacement, false);
    }
    window_.memo.SetSel(static_cast<int>(edit.caret), 0);
    window_.memo.SetModified(true);
  }
  // The change notification came before the modified mark was set.
  window_.updateTextInfo();
  return true;
}

void ToolRunner::RunLineFilter(LineFilter filter) {
  const int tabLength = EffectiveTabLength(tabLength_());
  auto [edit, length] = EditOfText([&](std::u16string_view text, Selection selection) {
    return ApplyLineFilter(text, selection, filter, tabLength);
  });
  ApplyToolEdit(std::move(edit), length);
}

void ToolRunner::UtlTrimLeftClick() { RunLineFilter(LineFilter::TrimLeft); }
void ToolRunner::UtlTrimRightClick() { RunLineFilter(LineFilter::TrimRight); }
void ToolRunner::UtlUpperCaseClick() { RunLineFilter(LineFilter::UpperCase); }
void ToolRunner::UtlLowerCaseClick() { RunLineFilter(LineFilter::LowerCase); }
void ToolRunner::UtlNameCaseClick() { RunLineFilter(LineFilter::NameCase); }
void ToolRunner::UtlConvertTab2SpcClick() { RunLineFilter(LineFilter::TabsToSpaces); }
void ToolRunner::UtlConvertSpc2TabClick() { RunLineFilter(LineFilter::SpacesToTabs); }

void ToolRunner::UtlClearBlankClick() {
  auto [edit, length] = EditOfText(ClearBlankLines);
  ApplyToolEdit(std::move(edit), length);
}

void ToolRunner::UtlSortlinesClick() {
  auto [edit, length] = EditOfText(
      [](std::u16string_view text, Selection selection) { return SortLines(text, selection, UserLocaleCollation{}); });
  ApplyToolEdit(std::move(edit), length);
}

void ToolRunner::UtlTextFormatterClick() {
  auto [edit, length] = EditOfText([](std::u16string_view text, Selection selection) {
    return ApplyTextFrame(text, selection, ReflowText, BreakNormalization::CrLf);
  });
  ApplyToolEdit(std::move(edit), length);
}

void ToolRunner::UtlHtmlToPlainClick() {
  if (window_.memo.Empty()) return;
  std::pair<TextEdit, std::size_t> converted;
  try {
    converted = EditOfText(ConvertHtmlToPlain);
  } catch (const XmlCharRefError& error) {
    // Reported as an error that escaped the command; the text stays as it was.
    window_.dialogs.Error(window_.window(), ToWide(error.Message()));
    return;
  }
  ApplyToolEdit(std::move(converted.first), converted.second);
}

}  // namespace kelp
