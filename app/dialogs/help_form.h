// The quick help window: the hot keys, with a beep as it opens; the Close
// button and Escape close it. Its label draws the keys and their descriptions
// in two columns laid out from its font's measures; the label's text is the
// help text as written, for screen readers.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "app/dialogs/modal_form.h"
#include "app/widgets/speed_button.h"
#include "core/about/quick_help.h"
#include "platform/display/font.h"
#include "platform/handles.h"

namespace kelp {

inline constexpr wchar_t kHelpFormClass[] = L"THelpForm";
inline constexpr int kHelpLabelId = 101;
inline constexpr int kHelpCloseBtId = 102;

class HelpForm final : public ModalForm {
 public:
  HelpForm();

  // The simple beep as the window shows; tests listen instead.
  std::function<void()> beep = [] { ::MessageBeep(0xFFFFFFFF); };

  void CloseBtClick() { Close(); }

  const QuickHelpLayout& Layout() const { return layout_; }

 protected:
  void FormCreate() override;
  void FormShow() override;
  bool FormKeyDown(WORD key) override;
  std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(HDC dc, POINT origin);
  void DrawHelpText(const DRAWITEMSTRUCT& item);
  std::optional<LRESULT> OnLabelColors(HDC dc);
  std::optional<LRESULT> OnDrawItem(WPARAM control, const DRAWITEMSTRUCT& item);

  Font font_;
  QuickHelpLayout layout_;
  ImageListHandle buttonPictures_;
  ImageListHandle helpPicture_;
  HWND toolTip_ = nullptr;  // a child of the window, destroyed with it
  SpeedButton closeBt_;
};

}  // namespace kelp
