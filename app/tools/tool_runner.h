// The Tools menu's commands on the editor's text: line filters, HTML to plain
// text, and the encoders and decoders that work inside the editor. Each
// reaches the editor as one replacement that cannot be undone.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/main_window/window_services.h"
#include "core/encoding/text_types.h"
#include "core/tools/line_filters.h"
#include "core/tools/text_frames.h"
#include "platform/text/system_code_page.h"

namespace kelp {

class ToolRunner {
 public:
  // `encoding` and `tabLength` are the document's and the options' as they are when a tool runs.
  ToolRunner(const WindowServices& window, const SystemCodePage& ansi,
             std::function<std::optional<TextEncoding>()> encoding, std::function<int()> tabLength)
      : window_(window), ansi_(ansi), encoding_(std::move(encoding)), tabLength_(std::move(tabLength)) {}
  ToolRunner(const ToolRunner&) = delete;
  ToolRunner& operator=(const ToolRunner&) = delete;

  void UtlTrimLeftClick();
  void UtlTrimRightClick();
  void UtlClearBlankClick();
  void UtlUpperCaseClick();
  void UtlLowerCaseClick();
  void UtlNameCaseClick();
  void UtlTextFormatterClick();
  void UtlHtmlToPlainClick();
  void UtlConvertTab2SpcClick();
  void UtlConvertSpc2TabClick();
  void UtlSortlinesClick();
  void UtlUTF8encodeClick();
  void UtlUTF8decodeClick();
  void UtlEncodeB64fromkelpClick();
  void UtlDecodeB64tokelpClick();
  void UtlEncodeURLformatClick();
  void UtlDecodeURLformatClick();

 private:
  using ToolEdit = std::function<TextEdit(std::u16string_view text, Selection selection)>;
  // A tool's edit, computed from the text where the editor keeps it (no copy
  // of it), and that text's length.
  std::pair<TextEdit, std::size_t> EditOfText(const ToolEdit& tool) const;
  // Puts a tool's edit into the editor in one replacement: not undoable,
  // the document modified, the caret where the edit says. False when the edit
  // changes nothing. A new whole text is handed over, not copied.
  bool ApplyToolEdit(TextEdit edit, std::size_t textLength);
  void RunLineFilter(LineFilter filter);
  // The UTF-8 and Base64 text commands: the wait cursor, one edit, then the
  // document modified and the status refreshed. A failure of the edit is
  // shown with failureTitle and failureContent; without them it escapes.
  void RunCoder(const ToolEdit& code, const std::wstring& failureTitle = {}, const std::wstring& failureContent = {});
  // A decoded text that holds a NUL, which the editor would cut off there.
  bool RefusedForNul(const TextEdit& edit, const std::wstring& title);

  const WindowServices& window_;
  const SystemCodePage& ansi_;
  std::function<std::optional<TextEncoding>()> encoding_;
  std::function<int()> tabLength_;
};

}  // namespace kelp
