/*
 * Checks the texts of the status bar and the window caption, built from plain values without any
 * window. The format text comes first, in a table of its own, because the file panel then shows
 * the same text in brackets after name and size.
 */
#include "core/view/status_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kelp {
namespace {

struct FormatCase {
  DocumentFormat format;
  std::u16string_view text;
};

class StatusFormatText : public testing::TestWithParam<FormatCase> {};

// Runs once for each row of the table below. An unknown encoding leaves the space before the line
// break name, giving " Win", while an unknown line break style drops the space too, giving
// "UTF-8".
TEST_P(StatusFormatText, NamesEncodingMarkAndLineBreaks) {
  EXPECT_EQ(FormatStatusText(GetParam().format), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, StatusFormatText,
    testing::Values(FormatCase{{TextEncoding::Ascii, false, LineBreakStyle::Windows}, u"ASCII Win"},
                    FormatCase{{TextEncoding::Utf8, true, LineBreakStyle::Windows}, u"UTF-8+BOM Win"},
                    FormatCase{{TextEncoding::Utf16Le, true, LineBreakStyle::Unix}, u"UTF-16LE+BOM Uni"},
                    FormatCase{{TextEncoding::Utf16Be, false, LineBreakStyle::Macintosh}, u"UTF-16BE Mac"},
                    FormatCase{{TextEncoding::Utf32Le, false, LineBreakStyle::Unix}, u"UTF-32LE Uni"},
                    FormatCase{{std::nullopt, false, LineBreakStyle::Windows}, u" Win"},
                    FormatCase{{TextEncoding::Utf8, false, std::nullopt}, u"UTF-8"},
                    FormatCase{{std::nullopt, false, std::nullopt}, u""}));

// The size is shown as the text handed in, even "-1Bytes". Without a name the size is left out
// whatever it holds, and a default DocumentFormat reads as ASCII with Windows line breaks.
TEST(StatusText, FilePanelQuotesTheNameAndShowsSizeAndFormat) {
  const DocumentFormat utf8Bom{TextEncoding::Utf8, true, LineBreakStyle::Windows};
  EXPECT_EQ(FileStatusText(u"notes.txt", u"1.46KB", utf8Bom), u"File: \"notes.txt\" (1.46KB) (UTF-8+BOM Win)");
  EXPECT_EQ(FileStatusText(u"gone.txt", u"-1Bytes", utf8Bom), u"File: \"gone.txt\" (-1Bytes) (UTF-8+BOM Win)");
  EXPECT_EQ(FileStatusText(u"", u"ignored", DocumentFormat{}), u"File: <no name> (ASCII Win)");
  EXPECT_EQ(FileStatusText(u"", u"", {std::nullopt, false, LineBreakStyle::Windows}), u"File: <no name> ( Win)");
}

// Without a document name the caption is the program name alone, with no dash before it.
TEST(StatusText, CursorLinesAndCaption) {
  EXPECT_EQ(CursorStatusText(1, 1), u"Line: 1  Column: 1");
  EXPECT_EQ(CursorStatusText(120345, 7), u"Line: 120345  Column: 7");
  EXPECT_EQ(LinesStatusText(0), u"Total lines: 0");
  EXPECT_EQ(LinesStatusText(2147483647), u"Total lines: 2147483647");
  EXPECT_EQ(CaptionText(u"notes.txt", u"Kelp"), u"notes.txt - Kelp");
  EXPECT_EQ(CaptionText(u"", u"Kelp"), u"Kelp");
}

}  // namespace
}  // namespace kelp
