/*
 * Holds the constant table that gives each command its caption, hints, hot key and picture, and
 * the two lists that place commands on the tool bars. A command's enum value is its index in the
 * table, so RowOf needs no search. The tool bar lists work the other way round: a button's
 * position, added to its bar's first number, makes its control command, which ToolButtonId finds
 * by searching both bars. Adding a command therefore means an enumerator, a row at the same place,
 * and a list entry if it has a button.
 */
#include "core/commands/commands.h"

namespace kelp {
namespace {

// Virtual-key codes of the hot keys; letters are their upper-case character.
constexpr std::uint16_t kReturnKey = 0x0D;
constexpr std::uint16_t kF1Key = 0x70;
// Function keys have consecutive codes, so F3 is F1 plus 2.
constexpr std::uint16_t kF3Key = 0x72;
// Takes the virtual-key code, which for a letter equals its upper-case character: Ctrl('N') gives
// {0x4E, true}. A lower-case letter would name a different key.
constexpr HotKey Ctrl(std::uint16_t key) { return {key, true}; }
constexpr HotKey Plain(std::uint16_t key) { return {key, false}; }

using C = Command;

// Empty braces in the hot key column give key 0, meaning none. Cut, Copy and Paste name a shortcut
// in their hints but have no hot key here, so the hint text must not be read as the key binding.
// Picture numbers restart at 0 with WrapBt because each bar has its own strip, and -1 marks
// commands that have no button. Only the switches carry the sixth value, the hint shown while on.
constexpr CommandRow kRows[] = {
    {C::NewBt, u"", u"New (Ctrl+N)", Ctrl('N'), 0},
    {C::OpenBt, u"", u"Open (Ctrl+O)", Ctrl('O'), 1},
    {C::SaveBt, u"", u"Save (Ctrl+S)", Ctrl('S'), 2},
    {C::SaveAsBt, u"", u"Save as...", {}, 3},
    {C::PrintBt, u"", u"Print... (Ctrl+P)", Ctrl('P'), 4},
    {C::CutBt, u"Cut", u"Cut (Ctrl+X)", {}, 5},
    {C::CopyBt, u"Copy", u"Copy (Ctrl+C)", {}, 6},
    {C::PasteBt, u"Paste", u"Paste (Ctrl+V)\r\nright click to check clipboard content", {}, 7},
    {C::DeleteBt, u"Delete", u"Delete", {}, 8},
    {C::SearchBt, u"", u"Find... (Ctrl+F)", Ctrl('F'), 9},
    {C::SearchAgainBt, u"", u"Search again (F3)", Plain(kF3Key), 10},
    {C::ReplaceBt, u"", u"Replace... (Ctrl+R)", Ctrl('R'), 11},
    {C::AboutBt, u"", u"About...", {}, 12},

    {C::WrapBt, u"", u"Word wrap\r\n(Deactivated)", {}, 0, u"Word wrap\r\n(Activated)"},
    {C::AutocopyBt, u"", u"Automatic copy selection to clipboard\r\n(Deactivated)", {}, 1,
     u"Automatic copy selection to clipboard\r\n(Activated)"},
    {C::MultiClpBt, u"", u"Multiple clipboard\r\n(Deactivated)\r\nright click to check clipboard content", {}, 2,
     u"Multiple clipboard\r\n(Activated)\r\nright click to check clipboard content"},
    {C::FontBt, u"", u"Font...", {}, 3},
    {C::FormatBt, u"", u"Text format", {}, 4},
    {C::UtilitiesBt, u"", u"Tools", {}, 5},
    {C::OntopBt, u"", u"Stay on-top\r\n(Deactivated)", {}, 6, u"Stay on-top\r\n(Activated)"},
    {C::OpenKelpBt, u"", u"Open another Kelp (Ctrl+Enter)", Ctrl(kReturnKey), 8},
    {C::OpenCalcBt, u"", u"Open calculator", {}, 9},
    {C::SendMailBt, u"", u"Send e-mail", {}, 10},
    {C::OpenBrowserBt, u"", u"Open browser", {}, 11},
    {C::OpenExplorerBt, u"", u"Open explorer", {}, 12},
    {C::ConfigBt, u"", u"Configuration", {}, 13},

    {C::MPopSelectAllBt, u"Select all", u"", Ctrl('A'), -1},

    {C::FmtWindows, u"Windows (CRLF)", u"", {}, -1},
    {C::FmtUnix, u"UNIX (LF)", u"", {}, -1},
    {C::FmtMacintosh, u"Macintosh (CR)", u"", {}, -1},
    {C::EncAscii, u"ASCII", u"", {}, -1},
    {C::EncUtf8, u"UTF-8", u"", {}, -1},
    {C::EncUtf16Le, u"UTF-16 LE", u"", {}, -1},
    {C::EncUtf16Be, u"UTF-16 BE", u"", {}, -1},
    {C::EncUtf32Le, u"UTF-32 LE", u"", {}, -1},
    {C::EncUseBom, u"Include BOM", u"", {}, -1},
    {C::FmtOem, u"Force OEM", u"", {}, -1},
    {C::FmtUseTab, u"Use TABs", u"", {}, -1},
    {C::FmtUseSpc, u"Use Spaces", u"", {}, -1},

    {C::CoInstallSendto, u"Install \"Send to\" shortcut", u"", {}, -1},
    {C::CoInstallDesktop, u"Install \"Desktop\" shortcut", u"", {}, -1},
    {C::CoInstallStartmenu, u"Install \"Start menu\" shortcut", u"", {}, -1},
    {C::CoAssociateicon, u"Associate icon to \"txt\" file type", u"", {}, -1},
    {C::CoAssociateappl, u"Associate Kelp to \"txt\" file type", u"", {}, -1},
    {C::CoRememberlastdirectory, u"Remember last open/save directory", u"", {}, -1},
    {C::CoRememberrecentlyfiles, u"Remember recently open/save files", u"", {}, -1},
    {C::CoRecoverunsaved, u"Keep copies of unsaved text", u"", {}, -1},
    {C::CoSettablength, u"Set TAB length (spaces)...", u"", {}, -1},
    {C::CoSetmulticlpdepth, u"Set Multiclipboard depth...", u"", {}, -1},
    {C::CoChangetextareacolor, u"Change text area color...", u"", {}, -1},
    {C::CoHotkeyshelp, u"Hot keys quick help...", u"", Plain(kF1Key), -1},

    {C::UtlTrimLeft, u"Trim left spaces", u"", {}, -1},
    {C::UtlTrimRight, u"Trim right spaces", u"", {}, -1},
    {C::UtlClearBlank, u"Clear blank lines", u"", {}, -1},
    {C::UtlUpperCase, u"Convert to Uppercase", u"", {}, -1},
    {C::UtlLowerCase, u"Convert to Lowercase", u"", {}, -1},
    {C::UtlNameCase, u"Convert to Namecase", u"", {}, -1},
    {C::UtlTextFormatter, u"Text Formatter", u"", {}, -1},
    {C::UtlHtmlToPlain, u"Convert HTML to plain text", u"", {}, -1},
    {C::UtlConvertTab2Spc, u"Convert TABs to Spaces", u"", {}, -1},
    {C::UtlConvertSpc2Tab, u"Convert Spaces to TABs", u"", {}, -1},
    {C::UtlSortlines, u"Sort lines", u"", {}, -1},
    {C::UtlUTF8encode, u"Encode UTF-8", u"", {}, -1},
    {C::UtlUTF8decode, u"Decode UTF-8", u"", {}, -1},
    {C::UtlEncodeB64fromfile, u"Encode from file to Kelp", u"", {}, -1},
    {C::UtlEncodeB64fromkelp, u"Encode from Kelp to Kelp", u"", {}, -1},
    {C::UtlDecodeB64tofile, u"Decode from Kelp to file", u"", {}, -1},
    {C::UtlDecodeB64tokelp, u"Decode from Kelp to Kelp", u"", {}, -1},
    {C::UtlEncodeURLformat, u"Encode URL format", u"", {}, -1},
    {C::UtlDecodeURLformat, u"Decode URL format", u"", {}, -1},
    {C::UtlClearclipboard, u"Clear clipboard content", u"", {}, -1},
    {C::UtlDeletefile, u"Delete current file", u"", {}, -1},
    {C::UtlWipefile, u"Wipe securely current file", u"", {}, -1},
    {C::UtlRenamefile, u"Rename current file", u"", {}, -1},
};
// Checks both the count and the order, so a missing, doubled or misplaced row stops the build
// instead of shifting the rows after it to the wrong commands.
static_assert(OneRowPerCommandInOrder(kRows), "one row per command, in the enum's order");

}  // namespace

// The extent is part of the span's type, so the row count is known to callers at compile time. The
// rows are static, so the span stays valid for the whole run.
std::span<const CommandRow, kCommandCount> CommandRows() { return std::span<const CommandRow, kCommandCount>(kRows); }

// The index is not checked: the argument must be one of the declared enumerators, not a number
// cast to Command. The reference stays valid for the whole run.
const CommandRow& RowOf(Command command) { return kRows[IndexOf(command)]; }

// The order is the numbering: NewBt gets 2000 and AboutBt 2012. Moving an entry changes the
// control commands of the buttons between its old and new place.
const std::array<Command, 13> kLeftToolBarCommands = {
    C::NewBt,   C::OpenBt,  C::SaveBt,   C::SaveAsBt,      C::PrintBt,   C::CutBt,   C::CopyBt,
    C::PasteBt, C::DeleteBt, C::SearchBt, C::SearchAgainBt, C::ReplaceBt, C::AboutBt,
};

// Numbered from 2100 in the same way, so WrapBt is 2100 and ConfigBt 2112. The two ranges stay
// apart as long as the left bar has at most 100 buttons.
const std::array<Command, 13> kRightToolBarCommands = {
    C::WrapBt,     C::AutocopyBt, C::MultiClpBt,    C::FontBt,        C::FormatBt,       C::UtilitiesBt, C::OntopBt,
    C::OpenKelpBt, C::OpenCalcBt, C::SendMailBt, C::OpenBrowserBt, C::OpenExplorerBt, C::ConfigBt,
};

// Turns a command into the number its button reports. PasteBt, at position 7 on the left, gives
// 2007; MultiClpBt, at position 2 on the right, gives 2102.
std::optional<int> ToolButtonId(Command command) {
  for (std::size_t i = 0; i < kLeftToolBarCommands.size(); ++i)
    if (kLeftToolBarCommands[i] == command) return kLeftFirstCommand + static_cast<int>(i);
  for (std::size_t i = 0; i < kRightToolBarCommands.size(); ++i)
    if (kRightToolBarCommands[i] == command) return kRightFirstCommand + static_cast<int>(i);
  // Reached by commands shown in menus alone, such as FmtUnix, so callers must handle the empty
  // result.
  return std::nullopt;
}

}  // namespace kelp
