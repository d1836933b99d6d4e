// The main window: it owns the editor, the tool bars, the status bar, the
// pop-up menus and the options as values, and wires the parts that run the
// commands (the document, search, tools, launchers...). Commands are declared
// in core/commands/commands.h; their states come from
// StateOf in core/commands/command_state.h and are drawn by RefreshCommands; each
// command's handler is a row of the table in main_form_controls.cpp. Handlers
// keep the names of the controls and events they serve and stay thin: read
// the model, call core, change the model, refresh.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/find_dialog.h"
#include "app/dialogs/user_dialogs.h"
#include "app/document/document.h"
#include "app/editing/edit_commands.h"
#include "app/editing/editor_keys.h"
#include "app/main_window/command_menus.h"
#include "app/main_window/document_printer.h"
#include "app/main_window/help_windows.h"
#include "app/main_window/preferences.h"
#include "app/main_window/search_session.h"
#include "app/main_window/tool_bars.h"
#include "app/main_window/unsaved_text_recovery.h"
#include "app/main_window/view_options.h"
#include "app/main_window/window_services.h"
#include "app/shell/launchers.h"
#include "app/shell/shell_options.h"
#include "app/tools/base64_files.h"
#include "app/tools/tool_runner.h"
#include "app/widgets/popup_menu.h"
#include "app/widgets/status_bar.h"
#include "app/widgets/tool_bar.h"
#include "core/commands/command_state.h"
#include "core/commands/commands.h"
#include "core/commands/format_menu.h"
#include "core/encoding/streamed_decoding.h"
#include "core/encoding/text_decoding.h"
#include "core/encoding/text_types.h"
#include "core/files/load_limits.h"
#include "core/settings/settings.h"
#include "core/tools/line_filters.h"
#include "core/view/print_layout.h"
#include "editor/clipboard_watcher.h"
#include "editor/memo_ex.h"
#include "platform/display/font.h"
#include "platform/files/file_source.h"
#include "platform/files/unsaved_copy_keeper.h"
#include "platform/handles.h"
#include "platform/shell/extensioninfo.h"
#include "platform/shell/self_check.h"
#include "platform/text/system_code_page.h"

namespace kelp {

inline constexpr wchar_t kMainFormClass[] = L"TMainForm";
inline constexpr UINT WM_DEFERREDSTART = WM_USER + 1;
inline constexpr UINT WM_REALIGN = WM_USER + 2;

class MainForm {
 public:
  // `arguments` are the command line's arguments without the program.
  MainForm(UserDialogs& dialogs, std::vector<std::wstring> arguments);
  ~MainForm();
  MainForm(const MainForm&) = delete;
  MainForm& operator=(const MainForm&) = delete;

  // Creates the window (FormCreate runs) and shows it (FormShow runs).
  void Create();
  void Show(int showCommand);
  HWND Handle() const { return hwnd_; }
  // The program ends with its main window; tests keep their own loop going.
  bool quitWhenDestroyed = true;

  // --- life cycle
  void FormCreate();
  void FormShow();
  void FormActivate();
  bool FormCloseQuery();
  void FormClose();
  void FormDestroy();
  void DeferredStart(bool openArgument, bool firstRun);
  bool ApplicationMessage(MSG& msg);
  void ToolBarResize();
  void Realign();
  // The window moved to a screen of another scale: everything is laid out and
  // drawn again for `dpi`, in the rectangle the system suggests.
  void FormDpiChanged(int dpi, const RECT& suggested);
  int Dpi() const { return dpi_; }

  // --- the document: open, save, new, recent and dropped files, the Format
  // menu, delete, wipe and rename (app/document/document.h)
  Document& Doc() { return document_; }
  void RecentFilesPopupAt(POINT screenPoint);  // a right click on Open
  void FormatBtClick();

  // --- cut, copy, paste, automatic copy and the clipboard history (app/editing/edit_commands.h)
  EditCommands& Edit() { return edit_; }
  void MemoChangeClipBrd();
  void ClipboardPopupAt(POINT screenPoint);  // a right click on Paste or the multiple clipboard
  void UtilitiesBtClick();
  void ConfigBtClick();

  // --- settings, and the view options (view_options.h)
  void SaveSettings();
  ViewOptions& View() { return view_; }
  const std::wstring& IniFileName() const { return IniFileName_; }

  // --- status and command state
  void UpdateCursorInfo();
  void UpdateTextInfo();
  void UpdateFileInfo();
  // Computes every command's state from the model and draws it on the tool
  // bars, the editor's hint and the state picture; menus are drawn as they open.
  void RefreshCommands();

  // --- commands
  // Runs the command's handler exactly as a click on its button or menu item.
  void Perform(Command command);
  // The state computed from the model now, and the state the controls show.
  CommandState State(Command command) const;
  const CommandState& Shown(Command command) const { return shown_[IndexOf(command)]; }

  // --- the options
  const Options& CurrentOptions() const { return options_; }

  // --- access for the program's own tests
  TMemoEx& Memo() { return memo_; }
  ClipboardWatcher& Clipboard() { return clipboard_; }
  ToolBars& Bars() { return toolBars_; }
  CommandMenus& Menus() { return menus_; }
  const std::wstring& PanelText(int panel) const { return statusBar_.PanelText(panel); }
  bool Maximized() const { return Maximized_; }

  // --- preference prompts (preferences.h), the About and quick help windows (help_windows.h)
  Preferences& Prefs() { return prefs_; }
  HelpWindows& Help() { return help_; }
  // --- find and replace (search_session.h), keyboard commands (the editing keys: app/editing/editor_keys.h)
  SearchSession& Search() { return search_; }
  // The main window's view of every key before the focused control's.
  void FormKeyDown(WORD key, unsigned shift);
  // The characters of the key being handled never reach the focused control.
  void FlushKeyboardMessages();
  // --- printing (document_printer.h)
  DocumentPrinter& Printer() { return printer_; }
  // --- shell integration (shell_options.h) and launchers (launchers.h)
  void ConfigPopupPopup();
  ShellOptions& Shell() { return shell_; }
  Launchers& Launch() { return launchers_; }
  // Every program the window starts goes through here; tests record instead.
  ProgramStarter startProgram = StartWithShell;
  // --- Tools menu: line filters, HTML to plain text, encoders and decoders (tool_runner.h),
  // and Base64 between the editor and files (base64_files.h)
  ToolRunner& Tools() { return tools_; }
  Base64Files& Base64() { return base64Files_; }
  // --- copies of unsaved text (unsaved_text_recovery.h; the option and a copy coming back: main_form_recovery.cpp)
  void CoRecoverunsavedClick();
  UnsavedTextRecovery& Recovery() { return recovery_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The window's messages, each to its handler (main_form.cpp); nothing: the default handling.
  std::optional<LRESULT> Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> OnEraseBackground(HDC dc);
  std::optional<LRESULT> OnGetMinMaxInfo(MINMAXINFO& info);
  std::optional<LRESULT> OnSetCursor();
  std::optional<LRESULT> OnEditorColors(HDC dc, HWND control);
  std::optional<LRESULT> OnCommand(WPARAM wParam, HWND control);
  std::optional<LRESULT> OnNotify(NMHDR& header);
  std::optional<LRESULT> OnDrawItem(WPARAM control, const DRAWITEMSTRUCT& item);
  std::optional<LRESULT> OnActivate(WORD state);
  std::optional<LRESULT> OnSysCommand(WPARAM command);
  std::optional<LRESULT> OnNonClientDoubleClick(WPARAM hitTest);
  std::optional<LRESULT> OnTimer(WPARAM timer);
  std::optional<LRESULT> OnClose();
  std::optional<LRESULT> OnDestroy();
  void CreateControls();
  int Scale(int designPixels) const;
  void BuildToolBars();
  void BuildMenus();
  CommandContext Context() const;
  void OnMemoChange();

  // Messages of this window, through the seam.
  int Ask(const std::wstring& title, const std::wstring& instruction, const std::wstring& content, int icon,
          std::uint8_t buttons);

  // settings
  std::wstring ProgramName() const;
  FontSettings EditorFontSettings() const;
  Settings ReadAndApplySettings();
  Settings CurrentSettings() const;
  void ApplyVersionRule(const std::u16string& storedVersion);

  UserDialogs& dialogs_;
  std::vector<std::wstring> arguments_;
  SystemCodePage ansi_;
  HWND hwnd_ = nullptr;
  int dpi_ = 96;  // the window's scale: sizes of the design are at 96

  ClipboardWatcher clipboard_;  // outlives the editor, whose pastes go through it
  TMemoEx memo_;
  WindowServices services_;
  Document document_{services_,
                     {.options = options_,
                      .ansi = ansi_,
                      .updateFileInfo = [this] { UpdateFileInfo(); },
                      .discardUnsavedCopy = [this] { recovery_.DiscardUnsavedCopy(); },
                      .flushKeyboardMessages = [this] { FlushKeyboardMessages(); }}};
  EditCommands edit_{services_,
                     {.clipboard = clipboard_,
                      .options = options_,
                      .state = [this](Command command) { return State(command); },
                      .refreshCommands = [this] { RefreshCommands(); }}};
  ViewOptions view_{services_, [this] { RefreshCommands(); }};
  SearchSession search_{services_};
  Preferences prefs_{services_, clipboard_};
  EditorKeys keys_{services_, [this] { return prefs_.TabLength_; }};
  UnsavedTextRecovery recovery_{services_,
                                {.enabled = [this] { return options_.recoverUnsaved; },
                                 .fileName = [this]() -> const std::wstring& { return document_.FileName(); },
                                 .format = [this] { return document_.CurrentFormat(); },
                                 .restore = [this](const UnsavedCopy& copy) { document_.RestoreUnsavedCopy(copy); }},
                                IniFileName_,
                                startProgram};
  DocumentPrinter printer_{services_,
                           {.enabled = [this] { return State(Command::PrintBt).enabled; },
                            .title =
                                [this] {
                                  const std::wstring& name = document_.FileName();
                                  return name.empty() ? ProgramName() + L"_file" : name;
                                },
                            .tabLength = [this] { return prefs_.TabLength_; },
                            .font = view_.EditorFont()}};
  ShellOptions shell_{services_, ansi_};
  HelpWindows help_{services_, startProgram};
  Launchers launchers_{services_, startProgram, [this]() -> const std::wstring& { return document_.FileName(); }};
  ToolRunner tools_{services_, ansi_, [this] { return document_.CurrentFormat().encoding; },
                    [this] { return prefs_.TabLength_; }};
  Base64Files base64Files_{services_, document_, ansi_, [this] { UpdateFileInfo(); }};
  ToolBars toolBars_;
  StatusBar statusBar_;

  BrushHandle backgroundBrush_;
  Font windowFont_;

  CommandMenus menus_{{.perform = [this](Command command) { Perform(command); },
                       .shown = [this](Command command) -> const CommandState& { return Shown(command); },
                       .refreshCommands = [this] { RefreshCommands(); },
                       .chooseCharacterSet = [this](std::size_t index) { view_.CharSetClick(index); },
                       .characterSet = [this] { return view_.CharacterSetItem(); }}};

  // Fields of the window.
  bool FInitialized_ = false;
  Options options_;
  CommandStates shown_;             // as the controls show them
  bool Maximized_ = false;

  // A value the whole process shares; this window is its only user.
  std::wstring IniFileName_;
};

}  // namespace kelp
