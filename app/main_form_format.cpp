// The document's format lives in the Format menu's check marks.
#include "app/main_form.h"
#include "editor/oem_filter.h"

namespace kelp {
namespace {

struct EncodingItem {
  const wchar_t* name;
  TextEncoding encoding;
};
constexpr EncodingItem kEncodingItems[] = {
    {L"EncAscii", TextEncoding::Ascii},     {L"EncUtf8", TextEncoding::Utf8},
    {L"EncUtf16Le", TextEncoding::Utf16Le}, {L"EncUtf16Be", TextEncoding::Utf16Be},
    {L"EncUtf32Le", TextEncoding::Utf32Le},
};

struct LineBreakItem {
  const wchar_t* name;
  LineBreakStyle style;
};
constexpr LineBreakItem kLineBreakItems[] = {
    {L"FmtWindows", LineBreakStyle::Windows},
    {L"FmtUnix", LineBreakStyle::Unix},
    {L"FmtMacintosh", LineBreakStyle::Macintosh},
};

// A click on the checked item of a radio group unchecks it; the group must keep
// one choice. True when the item was the chosen one and is chosen again.
bool KeepChosen(MenuItem& item) {
  if (item.checked) return false;
  item.checked = true;
  return true;
}

}  // namespace

DocumentFormat MainForm::CurrentFormat() {
  DocumentFormat format{std::nullopt, Item(L"EncUseBom").checked, std::nullopt};
  for (const auto& e : kEncodingItems)
    if (Item(e.name).checked) format.encoding = e.encoding;
  for (const auto& l : kLineBreakItems)
    if (Item(l.name).checked) format.lineBreak = l.style;
  return format;
}

void MainForm::SetDocumentFormat(const DocumentFormat& format) {
  for (const auto& e : kEncodingItems) Item(e.name).checked = format.encoding == e.encoding;
  for (const auto& l : kLineBreakItems) Item(l.name).checked = format.lineBreak == l.style;
  Item(L"EncUseBom").checked = format.withBom;
}

void MainForm::FormatPopupPopup() { Item(L"EncUseBom").enabled = !Item(L"EncAscii").checked; }

void MainForm::MarkFormatChanged() {
  memo_.SetModified(true);
  UpdateFileInfo();
  UpdateTextInfo();
}

void MainForm::FormatTextClick(MenuItem& item) {
  if (!KeepChosen(item)) {
    memo_.SetModified(true);
    UpdateTextInfo();
  }
  UpdateFileInfo();
}

void MainForm::EncClick(MenuItem& item) {
  if (KeepChosen(item)) return;
  // Every Unicode encoding starts with its byte-order mark; ANSI has none.
  Item(L"EncUseBom").checked = !Item(L"EncAscii").checked;
  MarkFormatChanged();
}

void MainForm::EncUseBomClick(MenuItem&) { MarkFormatChanged(); }

void MainForm::FmtOemClick(MenuItem&) {
  HookOemFilter();
  MarkFormatChanged();
}

// Installed on first use and left in place: it reads the check mark itself,
// and whatever handler the editor had keeps running behind it.
void MainForm::HookOemFilter() {
  if (oemFilterHooked_) return;
  oemFilterHooked_ = true;
  memo_.onMessage = [this, next = std::move(memo_.onMessage), filter = OemCharFilter(), retyping = false](
                        UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) mutable {
    if (message == WM_CHAR && !retyping && Item(L"FmtOem").checked) {
      std::wstring typed = filter.Take(static_cast<wchar_t>(wParam));
      retyping = true;
      for (wchar_t unit : typed) ::SendMessageW(memo_.Handle(), WM_CHAR, unit, lParam);
      retyping = false;
      result = 0;
      return true;
    }
    return next && next(message, wParam, lParam, result);
  };
}

void MainForm::FmtUseTabClick(MenuItem& item) { KeepChosen(item); }

void MainForm::FmtUseSpcClick(MenuItem& item) { KeepChosen(item); }

void MainForm::CharSetClick(MenuItem& item) {
  if (KeepChosen(item)) return;
  // Only the drawing changes: the text is not modified, and the new font needs a new handle.
  editorFont_.SetCharset(static_cast<std::uint8_t>(item.tag & 0xFF));
  memo_.SetFont(editorFont_.Handle());
}

}  // namespace kelp
