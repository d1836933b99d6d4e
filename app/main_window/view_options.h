// The view options: word wrap, the editor's font and its character set, and
// the window staying on top of others. None of them changes the text.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "app/main_window/window_services.h"
#include "core/commands/format_menu.h"
#include "platform/display/font.h"

namespace kelp {

class ViewOptions {
 public:
  ViewOptions(const WindowServices& window, std::function<void()> refreshCommands)
      : window_(window), refreshCommands_(std::move(refreshCommands)) {}
  ViewOptions(const ViewOptions&) = delete;
  ViewOptions& operator=(const ViewOptions&) = delete;

  void WrapBtClick();
  void FontBtClick();
  void OntopBtClick();
  void CharSetClick(std::size_t index);  // an entry of kCharacterSets
  // The character-set menu checks the stored font's set; an unknown one leaves the check where it was.
  void CheckFontCharacterSet();
  std::size_t CharacterSetItem() const { return charsetItem_; }
  bool FormOnTop() const { return FormOnTop_; }
  void SetFormOnTop(bool onTop) { FormOnTop_ = onTop; }
  const Font& EditorFont() const { return editorFont_; }
  // The editor draws with `font` from now on.
  void SetEditorFont(const Font& font);

 private:
  const WindowServices& window_;
  std::function<void()> refreshCommands_;
  Font editorFont_;
  std::size_t charsetItem_ = kDefaultCharacterSet;  // the checked entry of the character-set menu
  bool FormOnTop_ = false;
};

}  // namespace kelp
