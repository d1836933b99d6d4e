// Clipboard commands, automatic copy and the clipboard menu.
#include "app/main_form.h"
#include "core/clipboard_menu.h"
#include "platform/text_convert.h"

namespace kelp {
namespace {

constexpr wchar_t kAutocopyOnHint[] = L"Automatic copy selection to clipboard\r\n(Activated)";
constexpr wchar_t kAutocopyOffHint[] = L"Automatic copy selection to clipboard\r\n(Deactivated)";
constexpr wchar_t kMultiClpOnHint[] = L"Multiple clipboard\r\n(Activated)\r\nright click to check clipboard content";
constexpr wchar_t kMultiClpOffHint[] =
    L"Multiple clipboard\r\n(Deactivated)\r\nright click to check clipboard content";
constexpr wchar_t kDoubleClickHint[] = L"Double click to paste from clipboard";
// The title item and the separator below it stay; the rest is rebuilt at each opening.
constexpr std::size_t kClipboardMenuHead = 2;

}  // namespace

// The pop-up menu's Cut item calls this too, so the tool bar button's state decides for both
// routes.
void MainForm::CutBtClick() {
  if (leftToolBar_.Enabled(leftToolBar_.Button(L"CutBt"))) memo_.CutToClipboard();
  UpdateCursorInfo();
}

// Automatic copy comes through here from the mouse and key releases, so it also obeys the Copy
// button's state.
void MainForm::CopyBtClick() {
  if (leftToolBar_.Enabled(leftToolBar_.Button(L"CopyBt"))) memo_.CopyToClipboard();
}

void MainForm::PasteBtClick() {
  if (leftToolBar_.Enabled(leftToolBar_.Button(L"PasteBt"))) memo_.PasteFromClipboard();
  UpdateCursorInfo();
}

void MainForm::DeleteBtClick() {
  if (leftToolBar_.Enabled(leftToolBar_.Button(L"DeleteBt"))) memo_.ReplaceSel(L"");
  UpdateCursorInfo();
}

void MainForm::MPopSelectAllBtClick(MenuItem& item) {
  if (!item.visible) return;
  memo_.SelectAll();
  UpdateCursorInfo();
}

// Runs when the memo reports a clipboard change. Pasting needs the memo's clipboard support to be
// active, and then either a switched-on history with entries or text on the clipboard. With the
// history off, its entries do not count.
void MainForm::MemoChangeClipBrd() {
  bool canPaste = false;
  if (memo_.ActiveClp()) canPaste = (memo_.ActiveMultiClp() && memo_.HasMultiItems()) || memo_.IsClpTextFormat();
  leftToolBar_.SetEnabled(leftToolBar_.Button(L"PasteBt"), canPaste);
  Item(L"MPopPasteBt").visible = canPaste;
  // The hint appears under the same two conditions that MemoDblClick checks: pasting is possible
  // and the document is empty.
  memo_.SetHint(canPaste && memo_.Empty() ? kDoubleClickHint : L"");
}

void MainForm::MemoDblClick() {
  if (leftToolBar_.Enabled(leftToolBar_.Button(L"PasteBt")) && memo_.Empty()) memo_.PasteFromClipboard();
  UpdateCursorInfo();
}

void MainForm::MemoMouseDown(unsigned) { UpdateCursorInfo(); }

void MainForm::MemoMouseUp(unsigned shift) {
  // Refreshed first, because CopyBtClick below looks at the Copy button's state.
  UpdateCursorInfo();
  // Ctrl held: the user selects without wanting to replace the clipboard.
  if (memo_.SelLength() > 0 && rightToolBar_.Down(rightToolBar_.Button(L"AutocopyBt")) && shift != kCtrl)
    CopyBtClick();
}

void MainForm::MemoKeyDown(WORD&, unsigned shift) {
  ToolButton& autoCopy = rightToolBar_.Button(L"AutocopyBt");
  if (shift != kCtrl || !rightToolBar_.Down(autoCopy)) return;
  // Suspended only: the tag keeps the user's setting for the key release.
  rightToolBar_.SetDown(autoCopy, false);
  rightToolBar_.SetHint(autoCopy, kAutocopyOffHint);
}

void MainForm::MemoKeyUp(WORD&, unsigned shift) {
  UpdateCursorInfo();
  ToolButton& autoCopy = rightToolBar_.Button(L"AutocopyBt");
  // Tag 1 with the button up is the mark of a suspension, since AutocopyBtClick sets both
  // together. The release of any key ends it, not just that of Ctrl.
  if (autoCopy.tag == 1 && !rightToolBar_.Down(autoCopy)) {
    rightToolBar_.SetDown(autoCopy, true);
    rightToolBar_.SetHint(autoCopy, kAutocopyOnHint);
  }
  // A selection made with Shift and the cursor keys is copied at each release.
  if (shift == kShift && rightToolBar_.Down(autoCopy) && memo_.SelLength() > 0) CopyBtClick();
}

void MainForm::AutocopyBtClick() {
  ToolButton& autoCopy = rightToolBar_.Button(L"AutocopyBt");
  // The tag is read rather than the button's position, because holding Ctrl raises the button
  // while the option stays on.
  const bool on = autoCopy.tag == 0;
  // Switching on copies an existing selection at once, without waiting for the next mouse or key
  // release.
  if (on && memo_.SelLength() > 0) memo_.CopyToClipboard();
  autoCopy.tag = on ? 1 : 0;
  rightToolBar_.SetDown(autoCopy, on);
  rightToolBar_.SetHint(autoCopy, on ? kAutocopyOnHint : kAutocopyOffHint);
}

void MainForm::MultiClpBtClick() {
  // The memo holds the switch; the button and its hint are set to match it.
  const bool on = !memo_.ActiveMultiClp();
  memo_.SetActiveMultiClp(on);
  ToolButton& multiClp = rightToolBar_.Button(L"MultiClpBt");
  rightToolBar_.SetDown(multiClp, on);
  rightToolBar_.SetHint(multiClp, on ? kMultiClpOnHint : kMultiClpOffHint);
}

void MainForm::ClipboardPopupPopup() {
  // Entries from the previous opening go first, otherwise they would pile up. The title must
  // survive, as its caption is rewritten through front() below.
  ClipboardPopup_->Truncate(kClipboardMenuHead);
  const std::optional<std::u16string> clipboardText = memo_.ClipboardText();
  // Whether the clipboard is private is asked only when it has text; without text the flag is
  // false.
  ClipboardMenuSource source{.historyOn = memo_.ActiveMultiClp(),
                             .hasMultiItems = memo_.HasMultiItems(),
                             .history = memo_.MultiClipBrd(),
                             .clipboardText = std::nullopt,
                             .clipboardPrivate = clipboardText && memo_.ClipboardIsPrivate()};
  if (clipboardText) source.clipboardText = *clipboardText;
  const ClipboardMenu menu = BuildClipboardMenu(source);
  ClipboardPopup_->Items().front()->caption = ToWide(menu.title);
  for (const ClipboardMenuItem& built : menu.items) {
    // A caption of "-" becomes a separator, which then passes through the same assignments as an
    // ordinary entry.
    MenuItem& item = built.caption == u"-" ? ClipboardPopup_->AddSeparator() : ClipboardPopup_->Add(MenuItem{});
    item.caption = ToWide(built.caption);
    item.tag = built.tag;
    item.enabled = built.enabled;
    // Entries that do not paste get no handler, so choosing one inserts nothing.
    if (built.pastes) item.onClick = [this](MenuItem& chosen) { multiPasteItemClick(chosen); };
  }
}

void MainForm::multiPasteItemClick(MenuItem& item) {
  const auto& history = memo_.MultiClipBrd();
  // The tag tells the source: negative means the current clipboard, zero or more is an index into
  // the history. With 3 entries, tag 2 inserts the last one and tag 3 inserts nothing.
  if (item.tag < 0) {
    memo_.PasteFromClipboard();
  } else if (static_cast<std::size_t>(item.tag) < history.size()) {
    // Picked from the list: inserted as it is; neither the history nor the clipboard moves.
    memo_.ReplaceSel(ToWide(history[static_cast<std::size_t>(item.tag)]));
  }
  UpdateCursorInfo();
}

void MainForm::UtlClearclipboardClick(MenuItem&) { memo_.ClipbrdClearAll(); }

}  // namespace kelp
