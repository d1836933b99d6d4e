// The Tools menu's line filters and HTML converter. Each tool computes its
// edit in core from the editor's text and selection; the edit reaches the
// editor as one replacement, so a pass over a long text costs one new text.
#include <windows.h>

#include <optional>

#include "app/main_window/main_form.h"
#include "core/text/tab_length.h"
#include "core/tools/html_convert.h"
#include "platform/guards.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

// "Sort lines" in the user's collation, letter case ignored.
class UserLocaleCollation final : public LineCollation {
 public:
  int Compare(std::u16string_view a, std::u16string_view b) const override {
    const int order = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, Wide(a), Length(a), Wide(b), Length(b));
    return order == 0 ? 0 : order - CSTR_EQUAL;
  }

 private:
  static const wchar_t* Wide(std::u16string_view text) { return reinterpret_cast<const wchar_t*>(text.data()); }
  static int Length(std::u16string_view text) { return static_cast<int>(text.size()); }
};

}  // namespace

std::u16string MainForm::EditorText() const { return ToU16(memo_.Text()); }

Selection MainForm::EditorSelection() const {
  return {static_cast<std::size_t>(memo_.SelStart()), static_cast<std::size_t>(memo_.SelLength())};
}

bool MainForm::ApplyToolEdit(const TextEdit& tool, std::size_t textLength) {
  if (!tool.changed) return false;
  // The own control takes every break in as CR LF: the caret goes where the text it then holds puts it.
  const std::optional<TextEdit> mended = memo_.UsesStandardControl() ? std::nullopt : WithCrLfBreaks(tool);
  const TextEdit& edit = mended ? *mended : tool;
  {
    RedrawSuspended quiet(memo_.Handle());
    // Neither replacement can be undone, and both empty the editor's undo
    // history: an undo after a tool would bring back a text it never saw.
    if (edit.start == 0 && edit.length == textLength) {
      memo_.SetText(ToWide(edit.replacement));
    } else {
      memo_.SetSel(static_cast<int>(edit.start), static_cast<int>(edit.length));
      memo_.ReplaceSel(ToWide(edit.replacement), false);
    }
    memo_.SetSel(static_cast<int>(edit.caret), 0);
    memo_.SetModified(true);
  }
  // The change notification came before the modified mark was set.
  UpdateTextInfo();
  return true;
}

void MainForm::RunLineFilter(LineFilter filter) {
  const std::u16string text = EditorText();
  ApplyToolEdit(ApplyLineFrame(text, EditorSelection(), LineFilterFunction(filter, EffectiveTabLength(TabLength_))),
                text.size());
}

void MainForm::UtlTrimLeftClick() { RunLineFilter(LineFilter::TrimLeft); }
void MainForm::UtlTrimRightClick() { RunLineFilter(LineFilter::TrimRight); }
void MainForm::UtlUpperCaseClick() { RunLineFilter(LineFilter::UpperCase); }
void MainForm::UtlLowerCaseClick() { RunLineFilter(LineFilter::LowerCase); }
void MainForm::UtlNameCaseClick() { RunLineFilter(LineFilter::NameCase); }
void MainForm::UtlConvertTab2SpcClick() { RunLineFilter(LineFilter::TabsToSpaces); }
void MainForm::UtlConvertSpc2TabClick() { RunLineFilter(LineFilter::SpacesToTabs); }

void MainForm::UtlClearBlankClick() {
  const std::u16string text = EditorText();
  ApplyToolEdit(ClearBlankLines(text, EditorSelection()), text.size());
}

void MainForm::UtlSortlinesClick() {
  const std::u16string text = EditorText();
  ApplyToolEdit(SortLines(text, EditorSelection(), UserLocaleCollation{}), text.size());
}

void MainForm::UtlTextFormatterClick() {
  const std::u16string text = EditorText();
  ApplyToolEdit(ApplyTextFrame(text, EditorSelection(), ReflowText, BreakNormalization::CrLf), text.size());
}

void MainForm::UtlHtmlToPlainClick() {
  if (memo_.Empty()) return;
  const std::u16string text = EditorText();
  TextEdit edit;
  try {
    edit = ConvertHtmlToPlain(text, EditorSelection());
  } catch (const XmlCharRefError& error) {
    // Reported as an error that escaped the command; the text stays as it was.
    dialogs_.Error(hwnd_, ToWide(error.Message()));
    return;
  }
  ApplyToolEdit(edit, text.size());
}

}  // namespace kelp
