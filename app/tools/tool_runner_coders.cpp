// The encoders and decoders of the Tools menu that work inside the editor:
// UTF-8 seen through the ANSI code page, Base64 and URL escapes.
#include <windows.h>

#include <algorithm>

#include "app/application.h"
#include "app/tools/tool_runner.h"
#include "core/encoding/utf8_tools.h"
#include "core/tools/base64.h"
#include "core/tools/url_codec.h"
#include "platform/display/task_dialog.h"
#include "platform/text/text_convert.h"

namespace kelp {

bool ToolRunner::RefusedForNul(const TextEdit& edit, const std::wstring& title) {
  if (!edit.changed || std::find(edit.replacement.begin(), edit.replacement.end(), u'\0') == edit.replacement.end())
    return false;
  // The edit control ends its text at a NUL: placing the result would drop
  // everything behind it, with the undo history already gone.
  window_.Ask(title, L"Error occurred",
      L"The decoded text holds a NUL character, which the editor cannot hold. The text was left unchanged.",
      kIconError, kButtonOk);
  return true;
}

void ToolRunner::RunCoder(const ToolEdit& code, const std::wstring& failureTitle, const std::wstring& failureContent) {
  if (window_.memo.Empty()) return;
  {
    WaitCursor wait;
    // Painted now, without dispatching anything: no other command may run
    // while the text is being replaced.
    ::UpdateWindow(window_.window());
    try {
      auto [edit, length] = EditOfText(code);
      if (RefusedForNul(edit, failureTitle)) return;
      ApplyToolEdit(std::move(edit), length);
    } catch (const std::exception&) {
      if (failureTitle.empty()) throw;
      window_.Ask(failureTitle, L"Error occurred", failureContent, kIconError, kButtonOk);
    }
  }
  window_.memo.SetModified(true);
  window_.updateCursorInfo();
  window_.updateTextInfo();
}

namespace {

// The text frame's edit with the part it is given coded by g.
auto InTextFrame(TextFunction g, BreakNormalization normalization) {
  return [g = std::move(g), normalization](std::u16string_view text, Selection selection) {
    return ApplyTextFrame(text, selection, g, normalization);
  };
}

}  // namespace

void ToolRunner::UtlUTF8encodeClick() {
  RunCoder(InTextFrame([this](std::u16string_view part) { return EncodeUtf8Text(part, ansi_); },
                       BreakNormalization::Keep));
}

void ToolRunner::UtlUTF8decodeClick() {
  RunCoder(InTextFrame([this](std::u16string_view part) { return DecodeUtf8Text(part, ansi_); },
                       BreakNormalization::Keep));
}

// The byte form follows the document's encoding: ANSI bytes for ASCII, the
// UTF-16 code units for every other encoding.
void ToolRunner::UtlEncodeB64fromkelpClick() {
  const bool ansiBytes = encoding_() == TextEncoding::Ascii;
  RunCoder(InTextFrame(
               [this, ansiBytes](std::u16string_view part) {
                 return ansiBytes ? Base64EncodeBytes(ansi_.Encode(part)) : Base64EncodeText(part);
               },
               BreakNormalization::CrLf),
           L"B64 encoder", L"Text cannot be encoded.");
}

void ToolRunner::UtlDecodeB64tokelpClick() {
  const bool ansiBytes = encoding_() == TextEncoding::Ascii;
  RunCoder(InTextFrame(
               [this, ansiBytes](std::u16string_view part) {
                 const ByteString base64 = ansi_.Encode(part);
                 return ansiBytes ? ansi_.Decode(Base64DecodeBytes(base64)) : Base64DecodeText(base64);
               },
               BreakNormalization::CrLf),
           L"B64 decoder", L"Text cannot be decoded.");
}

void ToolRunner::UtlEncodeURLformatClick() {
  if (window_.memo.Empty()) return;
  auto [edit, length] = EditOfText([](std::u16string_view text, Selection selection) {
    return ApplyLineFrame(text, selection, AppendUrlEncoded);
  });
  ApplyToolEdit(std::move(edit), length);
}

void ToolRunner::UtlDecodeURLformatClick() {
  if (window_.memo.Empty()) return;
  // Every line is taken from the text as it was: a decoded line break does
  // not make the rest of its line a line of its own, to be decoded again.
  auto [edit, length] = EditOfText([](std::u16string_view text, Selection selection) {
    return ApplyLineFrame(text, selection, AppendUrlDecoded);
  });
  if (RefusedForNul(edit, L"URL decoder")) return;
  ApplyToolEdit(std::move(edit), length);
}

}  // namespace kelp
