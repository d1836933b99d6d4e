// Every command of the main window, declared once. A tool button and a menu
// item that do the same thing are one command shown twice; the window's
// controls refer to commands by this enum, so a misspelt command does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kelp {

// Named after the control that first shows each command (the editor menu's
// items Cut, Copy, Paste and Delete are the tool buttons' commands).
enum class Command : std::uint8_t {
  // left tool bar, top to bottom
  NewBt, OpenBt, SaveBt, SaveAsBt, PrintBt, CutBt, CopyBt, PasteBt, DeleteBt, SearchBt, SearchAgainBt, ReplaceBt,
  AboutBt,
  // right tool bar, top to bottom
  WrapBt, AutocopyBt, MultiClpBt, FontBt, FormatBt, UtilitiesBt, OntopBt, OpenKelpBt, OpenCalcBt, SendMailBt,
  OpenBrowserBt, OpenExplorerBt, ConfigBt,
  // the editor menu's own item
  MPopSelectAllBt,
  // Format menu
  FmtWindows, FmtUnix, FmtMacintosh, EncAscii, EncUtf8, EncUtf16Le, EncUtf16Be, EncUtf32Le, EncUseBom, FmtOem,
  FmtUseTab, FmtUseSpc,
  // configuration menu
  CoInstallSendto, CoInstallDesktop, CoInstallStartmenu, CoAssociateicon, CoAssociateappl, CoRememberlastdirectory,
  CoRememberrecentlyfiles, CoRecoverunsaved, CoSettablength, CoSetmulticlpdepth, CoChangetextareacolor, CoHotkeyshelp,
  // Tools menu
  UtlTrimLeft, UtlTrimRight, UtlClearBlank, UtlUpperCase, UtlLowerCase, UtlNameCase, UtlTextFormatter, UtlHtmlToPlain,
  UtlConvertTab2Spc, UtlConvertSpc2Tab, UtlSortlines, UtlUTF8encode, UtlUTF8decode, UtlEncodeB64fromfile,
  UtlEncodeB64fromkelp, UtlDecodeB64tofile, UtlDecodeB64tokelp, UtlEncodeURLformat, UtlDecodeURLformat,
  UtlClearclipboard, UtlDeletefile, UtlWipefile, UtlRenamefile,
};

inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(Command::UtlRenamefile) + 1;

constexpr std::size_t IndexOf(Command command) { return static_cast<std::size_t>(command); }

// True when a table of rows with a `command` each lists every command once, in the enum's order,
// so that a command finds its row by index.
template <typename Row, std::size_t size>
constexpr bool OneRowPerCommandInOrder(const Row (&rows)[size]) {
  if (size != kCommandCount) return false;
  for (std::size_t i = 0; i < size; ++i)
    if (IndexOf(rows[i].command) != i) return false;
  return true;
}

// A hot key of the main window: a virtual-key code, alone or with Ctrl.
struct HotKey {
  std::uint16_t key = 0;  // 0: none
  bool ctrl = false;
};

struct CommandRow {
  Command command;
  std::u16string_view caption;  // as a menu item shows it; empty for a tool button alone
  std::u16string_view hint;     // as a tool button shows it; a switch's hint while it is off
  HotKey hotKey;
  int picture;                     // in its tool bar's picture strips; -1 for a menu item alone
  std::u16string_view hintOn = {};  // a switch's hint while it is on; empty for any other command
};

// Rows in the enum's order.
std::span<const CommandRow, kCommandCount> CommandRows();
const CommandRow& RowOf(Command command);

// The tool bars' buttons, top to bottom; a button's position numbers its control command.
extern const std::array<Command, 13> kLeftToolBarCommands;
extern const std::array<Command, 13> kRightToolBarCommands;
inline constexpr int kLeftFirstCommand = 2000;
inline constexpr int kRightFirstCommand = 2100;
// The control command of the command's tool button; nothing for a menu item alone.
std::optional<int> ToolButtonId(Command command);

}  // namespace kelp
