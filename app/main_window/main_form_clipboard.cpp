// Clipboard commands, automatic copy and the clipboard menu.
#include "app/main_window/main_form.h"
#include "core/clipboard/clipboard_menu.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

// The title item and the separator below it stay; the rest is rebuilt at each opening.
constexpr std::size_t kClipboardMenuHead = 2;

}  // namespace

void MainForm::CutBtClick() {
  if (Shown(Command::CutBt).enabled) memo_.CutToClipboard();
  UpdateCursorInfo();
}

void MainForm::CopyBtClick() {
  if (Shown(Command::CopyBt).enabled) memo_.CopyToClipboard();
}

void MainForm::PasteBtClick() {
  if (Shown(Command::PasteBt).enabled) memo_.PasteFromClipboard();
  UpdateCursorInfo();
}

void MainForm::DeleteBtClick() {
  if (Shown(Command::DeleteBt).enabled) memo_.ReplaceSel(L"");
  UpdateCursorInfo();
}

void MainForm::MPopSelectAllBtClick() {
  if (!Shown(Command::MPopSelectAllBt).visible) return;
  memo_.SelectAll();
  UpdateCursorInfo();
}

// Paste, its menu item and the editor's hint follow the clipboard and the history.
void MainForm::MemoChangeClipBrd() { RefreshCommands(); }

void MainForm::MemoDblClick() {
  if (Shown(Command::PasteBt).enabled && memo_.Empty()) memo_.PasteFromClipboard();
  UpdateCursorInfo();
}

void MainForm::MemoMouseDown(unsigned) { UpdateCursorInfo(); }

void MainForm::MemoMouseUp(unsigned shift) {
  UpdateCursorInfo();
  // Ctrl held: the user selects without wanting to replace the clipboard.
  if (memo_.SelLength() > 0 && State(Command::AutocopyBt).pressed && shift != kCtrl) CopyBtClick();
}

void MainForm::MemoKeyDown(WORD&, unsigned shift) {
  if (shift != kCtrl || !State(Command::AutocopyBt).pressed) return;
  // Suspended only: the option keeps the user's choice for the key release.
  autoCopySuspended_ = true;
  RefreshCommands();
}

void MainForm::MemoKeyUp(WORD&, unsigned shift) {
  UpdateCursorInfo();
  if (autoCopySuspended_) {
    autoCopySuspended_ = false;
    RefreshCommands();
  }
  // A selection made with Shift and the cursor keys is copied at each release.
  if (shift == kShift && State(Command::AutocopyBt).pressed && memo_.SelLength() > 0) CopyBtClick();
}

void MainForm::AutocopyBtClick() {
  const bool on = !options_.autoCopy;
  if (on && memo_.SelLength() > 0) memo_.CopyToClipboard();
  options_.autoCopy = on;
  autoCopySuspended_ = false;
  RefreshCommands();
}

void MainForm::MultiClpBtClick() {
  clipboard_.SetActiveMultiClp(!clipboard_.ActiveMultiClp());
  RefreshCommands();
}

void MainForm::ClipboardPopupPopup() {
  ClipboardPopup_->Truncate(kClipboardMenuHead);
  const std::optional<std::u16string> clipboardText = clipboard_.ClipboardText();
  ClipboardMenuSource source{.historyOn = clipboard_.ActiveMultiClp(),
                             .hasMultiItems = clipboard_.HasMultiItems(),
                             .history = clipboard_.MultiClipBrd(),
                             .clipboardText = std::nullopt,
                             .clipboardPrivate = clipboardText && clipboard_.ClipboardIsPrivate()};
  if (clipboardText) source.clipboardText = *clipboardText;
  const ClipboardMenu menu = BuildClipboardMenu(source);
  ClipboardPopup_->Items().front()->caption = ToWide(menu.title);
  for (const ClipboardMenuItem& built : menu.items) {
    MenuItem& item = built.caption == u"-" ? ClipboardPopup_->AddSeparator() : ClipboardPopup_->Add(MenuItem{});
    item.caption = ToWide(built.caption);
    item.tag = built.tag;
    item.enabled = built.enabled;
    if (built.pastes) item.onClick = [this](MenuItem& chosen) { multiPasteItemClick(chosen); };
  }
}

void MainForm::multiPasteItemClick(MenuItem& item) {
  const auto& history = clipboard_.MultiClipBrd();
  if (item.tag < 0) {
    memo_.PasteFromClipboard();
  } else if (static_cast<std::size_t>(item.tag) < history.size()) {
    // Picked from the list: inserted as it is; neither the history nor the clipboard moves.
    memo_.ReplaceSel(ToWide(history[static_cast<std::size_t>(item.tag)]));
  }
  UpdateCursorInfo();
}

void MainForm::UtlClearclipboardClick() { clipboard_.ClipbrdClearAll(); }

}  // namespace kelp
