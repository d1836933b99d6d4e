// The clipboard's editing commands, automatic copy and the clipboard menu.
// Each command runs only while its control shows it enabled: a hot key or a
// queued click after the state changed does nothing.
#include "app/editing/edit_commands.h"
#include "core/clipboard/clipboard_menu.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

// The title item and the separator below it stay; the rest is rebuilt at each opening.
constexpr std::size_t kClipboardMenuHead = 2;

}  // namespace

void EditCommands::CutBtClick() {
  if (window_.shown(Command::CutBt).enabled) window_.memo.CutToClipboard();
  window_.updateCursorInfo();
}

void EditCommands::CopyBtClick() {
  if (window_.shown(Command::CopyBt).enabled) window_.memo.CopyToClipboard();
}

void EditCommands::PasteBtClick() {
  if (window_.shown(Command::PasteBt).enabled) window_.memo.PasteFromClipboard();
  window_.updateCursorInfo();
}

void EditCommands::DeleteBtClick() {
  if (window_.shown(Command::DeleteBt).enabled) window_.memo.ReplaceSel(L"");
  window_.updateCursorInfo();
}

void EditCommands::MPopSelectAllBtClick() {
  if (!window_.shown(Command::MPopSelectAllBt).visible) return;
  window_.memo.SelectAll();
  window_.updateCursorInfo();
}

void EditCommands::MemoDblClick() {
  if (window_.shown(Command::PasteBt).enabled && window_.memo.Empty()) window_.memo.PasteFromClipboard();
  window_.updateCursorInfo();
}

void EditCommands::MemoMouseDown(unsigned) { window_.updateCursorInfo(); }

void EditCommands::MemoMouseUp(unsigned shift) {
  window_.updateCursorInfo();
  // Ctrl held: the user selects without wanting to replace the clipboard.
  if (window_.memo.SelLength() > 0 && links_.state(Command::AutocopyBt).pressed && shift != kCtrl) CopyBtClick();
}

void EditCommands::MemoKeyDown(WORD&, unsigned shift) {
  if (shift != kCtrl || !links_.state(Command::AutocopyBt).pressed) return;
  // Suspended only: the option keeps the user's choice for the key release.
  autoCopySuspended_ = true;
  links_.refreshCommands();
}

void EditCommands::MemoKeyUp(WORD&, unsigned shift) {
  window_.updateCursorInfo();
  if (autoCopySuspended_) {
    autoCopySuspended_ = false;
    links_.refreshCommands();
  }
  // A selection made with Shift and the cursor keys is copied at each release.
  if (shift == kShift && links_.state(Command::AutocopyBt).pressed && window_.memo.SelLength() > 0) CopyBtClick();
}

void EditCommands::AutocopyBtClick() {
  const bool on = !links_.options.autoCopy;
  if (on && window_.memo.SelLength() > 0) window_.memo.CopyToClipboard();
  links_.options.autoCopy = on;
  autoCopySuspended_ = false;
  links_.refreshCommands();
}

void EditCommands::MultiClpBtClick() {
  links_.clipboard.SetActiveMultiClp(!links_.clipboard.ActiveMultiClp());
  links_.refreshCommands();
}

void EditCommands::multiPasteItemClick(MenuItem& item) {
  const auto& history = links_.clipboard.MultiClipBrd();
  if (item.tag < 0) {
    window_.memo.PasteFromClipboard();
  } else if (static_cast<std::size_t>(item.tag) < history.size()) {
    // Picked from the list: inserted as it is; neither the history nor the clipboard moves.
    window_.memo.ReplaceSel(history[static_cast<std::size_t>(item.tag)]);
  }
  window_.updateCursorInfo();
}

void EditCommands::ClipboardPopupPopup(PopupMenu& clipboardMenu) {
  clipboardMenu.Truncate(kClipboardMenuHead);
  const std::optional<std::u16string> clipboardText = links_.clipboard.ClipboardText();
  ClipboardMenuSource source{.historyOn = links_.clipboard.ActiveMultiClp(),
                             .hasMultiItems = links_.clipboard.HasMultiItems(),
                             .history = links_.clipboard.MultiClipBrd(),
                             .clipboardText = std::nullopt,
                             .clipboardPrivate = clipboardText && links_.clipboard.ClipboardIsPrivate()};
  if (clipboardText) source.clipboardText = *clipboardText;
  const ClipboardMenu menu = BuildClipboardMenu(source);
  clipboardMenu.Items().front()->caption = ToWide(menu.title);
  for (const ClipboardMenuItem& built : menu.items) {
    MenuItem& item = built.caption == u"-" ? clipboardMenu.AddSeparator() : clipboardMenu.Add(MenuItem{});
    item.caption = ToWide(built.caption);
    item.tag = built.tag;
    item.enabled = built.enabled;
    if (built.pastes) item.onClick = [this](MenuItem& chosen) { multiPasteItemClick(chosen); };
  }
}

void EditCommands::UtlClearclipboardClick() { links_.clipboard.ClipbrdClearAll(); }

}  // namespace kelp
