#include "app/main_window/view_options.h"

#include "app/application.h"
#include "platform/display/top_most.h"

namespace kelp {

void ViewOptions::WrapBtClick() {
  WaitCursor wait;
  window_.memo.SetWordWrap(!window_.memo.WordWrap());
  window_.updateTextInfo();
}

void ViewOptions::SetEditorFont(const Font& font) {
  editorFont_ = font;
  window_.memo.SetFont(editorFont_.Handle());
}

void ViewOptions::FontBtClick() {
  Font chosen = editorFont_;
  if (!window_.dialogs.ChooseFont(window_.window(), chosen)) return;
  SetEditorFont(chosen);
  // The colour is drawn with the text, not kept by the font handle.
  ::InvalidateRect(window_.memo.Handle(), nullptr, TRUE);
  // Wrapped lines follow the new width of the characters.
  window_.updateTextInfo();
}

void ViewOptions::OntopBtClick() {
  FormOnTop_ = !FormOnTop_;
  SetTopMost(window_.window(), FormOnTop_);
  refreshCommands_();
}

void ViewOptions::CharSetClick(std::size_t index) {
  // The chosen item stays chosen.
  if (index >= kCharacterSets.size() || index == charsetItem_) return;
  charsetItem_ = index;
  // Only the drawing changes: the text is not modified, and the new font needs a new handle.
  editorFont_.SetCharset(kCharacterSets[index].code);
  window_.memo.SetFont(editorFont_.Handle());
}

void ViewOptions::CheckFontCharacterSet() {
  if (auto item = CharacterSetIndexOf(editorFont_.Charset())) charsetItem_ = *item;
}

}  // namespace kelp
