// The document's format lives in the Format menu's check marks.
#include "app/main_form.h"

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

}  // namespace kelp

namespace kelp {

void MainForm::FormatPopupPopup() {}
void MainForm::FormatTextClick(MenuItem&) {}
void MainForm::EncClick(MenuItem&) {}
void MainForm::EncUseBomClick(MenuItem&) {}
void MainForm::FmtOemClick(MenuItem&) {}
void MainForm::FmtUseTabClick(MenuItem&) {}
void MainForm::FmtUseSpcClick(MenuItem&) {}
void MainForm::CharSetClick(MenuItem&) {}

}  // namespace kelp
