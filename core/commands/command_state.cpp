/*
 * Works out how each command looks from one context value. StateOf starts from the command's row
 * in the command table, which gives picture and hint, with the state's defaults of enabled,
 * visible and unchecked. It then runs the command's rule from kRules, which changes only what
 * depends on the context. StatesOf does this for the whole table. Nothing is remembered between
 * calls, so equal contexts give equal states, and a caller can compare the results to find what
 * changed.
 */
#include "core/commands/command_state.h"

#include "core/view/status_text.h"

namespace kelp {
namespace {

// The right tool bar's rows skip picture 7 (OntopBt has 6, OpenKelpBt has 8), which leaves it for
// the on-top button while it is pressed.
constexpr int kOntopOnPicture = 7;

using C = Command;
using Rule = void (*)(CommandState&, const CommandContext&);

// A switch is pressed while on and names its state in its hint; both hints are in its row.
void Switch(CommandState& state, bool on, const CommandRow& row) {
  // A command given this treatment needs a hintOn in its row; without one its hint would turn
  // empty as soon as it is on.
  state.pressed = on;
  state.hint = on ? row.hintOn : row.hint;
}

// Keeps the defaults StateOf starts with, so these commands are enabled and visible at all times.
void Unchanged(CommandState&, const CommandContext&) {}
void EnabledWithText(CommandState& s, const CommandContext& c) { s.enabled = c.textLength > 0; }
void ShownWithText(CommandState& s, const CommandContext& c) { s.visible = c.textLength > 0; }
// Enabled and visible move together here, so the menu item disappears while the tool button, which
// is always shown, is greyed instead.
void OfferedForSelection(CommandState& s, const CommandContext& c) { s.enabled = s.visible = c.hasSelection; }
void OfferedForPaste(CommandState& s, const CommandContext& c) { s.enabled = s.visible = CanPaste(c); }
void EnabledWhenModified(CommandState& s, const CommandContext& c) { s.enabled = c.modified; }
void EnabledWhenNamed(CommandState& s, const CommandContext& c) { s.enabled = c.named; }
// Offered on an empty document too, where each of them does nothing.
void AlwaysEnabled(CommandState& s, const CommandContext&) { s.enabled = true; }

void WrapSwitch(CommandState& s, const CommandContext& c) { Switch(s, c.wordWrap, RowOf(C::WrapBt)); }
void AutocopySwitch(CommandState& s, const CommandContext& c) {
  // The button shows the effective state, not the stored option: with autoCopy true and Ctrl held
  // it is drawn released and with the "Deactivated" hint, and it returns when the suspension ends.
  Switch(s, c.options.autoCopy && !c.autoCopySuspended, RowOf(C::AutocopyBt));
}
void HistorySwitch(CommandState& s, const CommandContext& c) { Switch(s, c.historyOn, RowOf(C::MultiClpBt)); }
void OntopSwitch(CommandState& s, const CommandContext& c) {
  Switch(s, c.onTop, RowOf(C::OntopBt));
  // Replaces the picture only while on. When off, the row's picture 6 that StateOf put in stays,
  // so no branch is needed to restore it.
  if (c.onTop) s.picture = kOntopOnPicture;
}

// The compared value is a template argument because a Rule is a plain function pointer and cannot
// carry data; each instantiation is a function of its own. As format holds one line break style,
// at most one of the three items is checked.
template <LineBreakStyle style>
void CheckedForLineBreak(CommandState& s, const CommandContext& c) { s.checked = c.format.lineBreak == style; }
template <TextEncoding encoding>
void CheckedForEncoding(CommandState& s, const CommandContext& c) { s.checked = c.format.encoding == encoding; }
void ByteOrderMark(CommandState& s, const CommandContext& c) {
  // ANSI text has no byte-order mark.
  s.checked = c.format.withBom;
  // Only the enabling looks at the encoding. The check mark follows withBom alone, which
  // ChooseFromFormatMenu clears on a change to Ascii.
  s.enabled = c.format.encoding != TextEncoding::Ascii;
}
// The template argument is a pointer to member, so one function body serves every bool in Options;
// CheckedForShell does the same for ShellIntegration.
template <bool Options::*option>
void CheckedForOption(CommandState& s, const CommandContext& c) { s.checked = c.options.*option; }
template <bool ShellIntegration::*integration>
void CheckedForShell(CommandState& s, const CommandContext& c) { s.checked = c.shell.*integration; }
void ClearableClipboard(CommandState& s, const CommandContext& c) {
  // Unlike CanPaste, this ignores whether the clipboard is watched and whether the history is on,
  // since clearing is useful in either case.
  s.enabled = c.historyHasEntries || c.clipboardHasText;
}

// The command is stored beside its rule only so that the order can be checked at build time;
// StateOf finds the rule by index and never reads it.
struct RuleRow {
  Command command;
  Rule rule;
};

// One rule per command, in the enum's order: a command added without its rule fails to build.
constexpr RuleRow kRules[] = {
    {C::NewBt, EnabledWithText},
    {C::OpenBt, Unchanged},
    {C::SaveBt, EnabledWhenModified},
    {C::SaveAsBt, Unchanged},
    {C::PrintBt, EnabledWithText},
    {C::CutBt, OfferedForSelection},
    {C::CopyBt, OfferedForSelection},
    {C::PasteBt, OfferedForPaste},
    {C::DeleteBt, OfferedForSelection},
    {C::SearchBt, EnabledWithText},
    {C::SearchAgainBt, EnabledWithText},
    {C::ReplaceBt, EnabledWithText},
    {C::AboutBt, Unchanged},

    {C::WrapBt, WrapSwitch},
    {C::AutocopyBt, AutocopySwitch},
    {C::MultiClpBt, HistorySwitch},
    {C::FontBt, Unchanged},
    {C::FormatBt, Unchanged},
    {C::UtilitiesBt, Unchanged},
    {C::OntopBt, OntopSwitch},
    {C::OpenKelpBt, Unchanged},
    {C::OpenCalcBt, Unchanged},
    {C::SendMailBt, Unchanged},
    {C::OpenBrowserBt, Unchanged},
    {C::OpenExplorerBt, Unchanged},
    {C::ConfigBt, Unchanged},

    {C::MPopSelectAllBt, ShownWithText},

    {C::FmtWindows, CheckedForLineBreak<LineBreakStyle::Windows>},
    {C::FmtUnix, CheckedForLineBreak<LineBreakStyle::Unix>},
    {C::FmtMacintosh, CheckedForLineBreak<LineBreakStyle::Macintosh>},
    {C::EncAscii, CheckedForEncoding<TextEncoding::Ascii>},
    {C::EncUtf8, CheckedForEncoding<TextEncoding::Utf8>},
    {C::EncUtf16Le, CheckedForEncoding<TextEncoding::Utf16Le>},
    {C::EncUtf16Be, CheckedForEncoding<TextEncoding::Utf16Be>},
    {C::EncUtf32Le, CheckedForEncoding<TextEncoding::Utf32Le>},
    {C::EncUseBom, ByteOrderMark},
    {C::FmtOem, CheckedForOption<&Options::forceOem>},
    {C::FmtUseTab, CheckedForOption<&Options::useTab>},
    {C::FmtUseSpc, CheckedForOption<&Options::useSpaces>},

    {C::CoInstallSendto, CheckedForShell<&ShellIntegration::sendToShortcut>},
    {C::CoInstallDesktop, CheckedForShell<&ShellIntegration::desktopShortcut>},
    {C::CoInstallStartmenu, CheckedForShell<&ShellIntegration::startMenuShortcut>},
    {C::CoAssociateicon, CheckedForShell<&ShellIntegration::txtIcon>},
    {C::CoAssociateappl, CheckedForShell<&ShellIntegration::txtApplication>},
    {C::CoRememberlastdirectory, CheckedForOption<&Options::rememberLastDirectory>},
    {C::CoRememberrecentlyfiles, CheckedForOption<&Options::rememberRecentFiles>},
    {C::CoRecoverunsaved, CheckedForOption<&Options::recoverUnsaved>},
    {C::CoSettablength, Unchanged},
    {C::CoSetmulticlpdepth, Unchanged},
    {C::CoChangetextareacolor, Unchanged},
    {C::CoHotkeyshelp, Unchanged},

    {C::UtlTrimLeft, AlwaysEnabled},
    {C::UtlTrimRight, AlwaysEnabled},
    {C::UtlClearBlank, AlwaysEnabled},
    {C::UtlUpperCase, AlwaysEnabled},
    {C::UtlLowerCase, AlwaysEnabled},
    {C::UtlNameCase, AlwaysEnabled},
    {C::UtlTextFormatter, AlwaysEnabled},
    {C::UtlHtmlToPlain, AlwaysEnabled},
    {C::UtlConvertTab2Spc, AlwaysEnabled},
    {C::UtlConvertSpc2Tab, AlwaysEnabled},
    {C::UtlSortlines, AlwaysEnabled},
    {C::UtlUTF8encode, AlwaysEnabled},
    {C::UtlUTF8decode, AlwaysEnabled},
    {C::UtlEncodeB64fromfile, AlwaysEnabled},
    {C::UtlEncodeB64fromkelp, AlwaysEnabled},
    {C::UtlDecodeB64tofile, AlwaysEnabled},
    {C::UtlDecodeB64tokelp, AlwaysEnabled},
    {C::UtlEncodeURLformat, AlwaysEnabled},
    {C::UtlDecodeURLformat, AlwaysEnabled},
    {C::UtlClearclipboard, ClearableClipboard},
    {C::UtlDeletefile, EnabledWhenNamed},
    {C::UtlWipefile, EnabledWhenNamed},
    {C::UtlRenamefile, EnabledWhenNamed},
};
// StateOf indexes kRules without a search, so a swapped pair of rows would silently give two
// commands each other's rule. This check turns that into a build error.
static_assert(OneRowPerCommandInOrder(kRules), "one rule per command, in the enum's order");

}  // namespace

bool CanPaste(const CommandContext& c) {
  if (!c.watchingClipboard) return false;
  // Either source is enough. With the history on and holding entries, Paste is offered even when
  // the clipboard has no text, because BeforePaste puts the front entry on the clipboard first.
  // With the history off, leftover entries do not count and only the clipboard's text does.
  return (c.historyOn && c.historyHasEntries) || c.clipboardHasText;
}

std::u16string_view EditorHint(const CommandContext& c) {
  // An empty view means no hint, so the hint goes as soon as the first character is typed.
  return c.textLength == 0 && CanPaste(c) ? kPasteFromClipboardHint : std::u16string_view();
}

CommandState StateOf(Command command, const CommandContext& context) {
  const CommandRow& row = RowOf(command);
  // The members not named here take CommandState's defaults. The rule must run after this, as some
  // rules replace the hint or picture set here.
  CommandState state{.picture = row.picture, .hint = row.hint};
  kRules[IndexOf(command)].rule(state, context);
  return state;
}

CommandStates StatesOf(const CommandContext& context) {
  CommandStates states;
  // Each slot is addressed by the command, not by a running count. Since the table has every
  // command exactly once, no slot is left at its default.
  for (const CommandRow& row : CommandRows()) states[IndexOf(row.command)] = StateOf(row.command, context);
  return states;
}

}  // namespace kelp
