#include "core/commands/command_state.h"

#include "core/view/status_text.h"

namespace kelp {
namespace {

struct SwitchHints {
  std::u16string_view on, off;
};
constexpr SwitchHints kWrapHints{u"Word wrap\r\n(Activated)", u"Word wrap\r\n(Deactivated)"};
constexpr SwitchHints kAutocopyHints{u"Automatic copy selection to clipboard\r\n(Activated)",
                                     u"Automatic copy selection to clipboard\r\n(Deactivated)"};
constexpr SwitchHints kMultiClpHints{u"Multiple clipboard\r\n(Activated)\r\nright click to check clipboard content",
                                     u"Multiple clipboard\r\n(Deactivated)\r\nright click to check clipboard content"};
constexpr SwitchHints kOntopHints{u"Stay on-top\r\n(Activated)", u"Stay on-top\r\n(Deactivated)"};
constexpr int kOntopOnPicture = 7;

void Switch(CommandState& state, bool on, const SwitchHints& hints) {
  state.pressed = on;
  state.hint = on ? hints.on : hints.off;
}

}  // namespace

bool CanPaste(const CommandContext& c) {
  if (!c.watchingClipboard) return false;
  return (c.historyOn && c.historyHasEntries) || c.clipboardHasText;
}

std::u16string_view EditorHint(const CommandContext& c) {
  return c.textLength == 0 && CanPaste(c) ? kPasteFromClipboardHint : std::u16string_view();
}

CommandState StateOf(Command command, const CommandContext& c) {
  const CommandRow& row = RowOf(command);
  CommandState s{.picture = row.picture, .hint = row.hint};
  const bool hasText = c.textLength > 0;
  const DocumentFormat& f = c.format;
  switch (command) {
    case Command::NewBt:
    case Command::PrintBt:
    case Command::SearchBt:
    case Command::SearchAgainBt:
    case Command::ReplaceBt:
      s.enabled = hasText;
      break;
    case Command::MPopSelectAllBt:
      s.visible = hasText;
      break;
    case Command::CutBt:
    case Command::CopyBt:
    case Command::DeleteBt:
      s.enabled = s.visible = c.hasSelection;
      break;
    case Command::PasteBt:
      s.enabled = s.visible = CanPaste(c);
      break;
    case Command::SaveBt:
      s.enabled = c.modified;
      break;
    case Command::WrapBt:
      Switch(s, c.wordWrap, kWrapHints);
      break;
    case Command::AutocopyBt:
      Switch(s, c.options.autoCopy && !c.autoCopySuspended, kAutocopyHints);
      break;
    case Command::MultiClpBt:
      Switch(s, c.historyOn, kMultiClpHints);
      break;
    case Command::OntopBt:
      Switch(s, c.onTop, kOntopHints);
      if (c.onTop) s.picture = kOntopOnPicture;
      break;
    case Command::FmtWindows: s.checked = f.lineBreak == LineBreakStyle::Windows; break;
    case Command::FmtUnix: s.checked = f.lineBreak == LineBreakStyle::Unix; break;
    case Command::FmtMacintosh: s.checked = f.lineBreak == LineBreakStyle::Macintosh; break;
    case Command::EncAscii: s.checked = f.encoding == TextEncoding::Ascii; break;
    case Command::EncUtf8: s.checked = f.encoding == TextEncoding::Utf8; break;
    case Command::EncUtf16Le: s.checked = f.encoding == TextEncoding::Utf16Le; break;
    case Command::EncUtf16Be: s.checked = f.encoding == TextEncoding::Utf16Be; break;
    case Command::EncUtf32Le: s.checked = f.encoding == TextEncoding::Utf32Le; break;
    case Command::EncUseBom:
      // ANSI text has no byte-order mark.
      s.checked = f.withBom;
      s.enabled = f.encoding != TextEncoding::Ascii;
      break;
    case Command::FmtOem: s.checked = c.options.forceOem; break;
    case Command::FmtUseTab: s.checked = c.options.useTab; break;
    case Command::FmtUseSpc: s.checked = c.options.useSpaces; break;
    case Command::CoRememberlastdirectory: s.checked = c.options.rememberLastDirectory; break;
    case Command::CoRememberrecentlyfiles: s.checked = c.options.rememberRecentFiles; break;
    case Command::CoRecoverunsaved: s.checked = c.options.recoverUnsaved; break;
    case Command::CoInstallSendto: s.checked = c.shell.sendToShortcut; break;
    case Command::CoInstallDesktop: s.checked = c.shell.desktopShortcut; break;
    case Command::CoInstallStartmenu: s.checked = c.shell.startMenuShortcut; break;
    case Command::CoAssociateicon: s.checked = c.shell.txtIcon; break;
    case Command::CoAssociateappl: s.checked = c.shell.txtApplication; break;
    case Command::UtlClearclipboard:
      s.enabled = c.historyHasEntries || c.clipboardHasText;
      break;
    case Command::UtlTrimLeft:
    case Command::UtlTrimRight:
    case Command::UtlClearBlank:
    case Command::UtlUpperCase:
    case Command::UtlLowerCase:
    case Command::UtlNameCase:
    case Command::UtlTextFormatter:
    case Command::UtlHtmlToPlain:
    case Command::UtlConvertTab2Spc:
    case Command::UtlConvertSpc2Tab:
    case Command::UtlSortlines:
    case Command::UtlUTF8encode:
    case Command::UtlUTF8decode:
    case Command::UtlEncodeB64fromfile:
    case Command::UtlEncodeB64fromkelp:
    case Command::UtlDecodeB64tofile:
    case Command::UtlDecodeB64tokelp:
    case Command::UtlEncodeURLformat:
    case Command::UtlDecodeURLformat:
      // Offered on an empty document too, where each of them does nothing.
      s.enabled = true;
      break;
    case Command::UtlDeletefile:
    case Command::UtlWipefile:
    case Command::UtlRenamefile:
      s.enabled = c.named;
      break;
    default:
      break;
  }
  return s;
}

CommandStates StatesOf(const CommandContext& context) {
  CommandStates states;
  for (const CommandRow& row : CommandRows()) states[IndexOf(row.command)] = StateOf(row.command, context);
  return states;
}

}  // namespace kelp
