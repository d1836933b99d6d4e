/*
 * Answers the program's questions with the system's own dialogs. Each method fills a request for
 * the system, shows the dialog and turns the outcome into the program's types, with an empty
 * result, null or false when nothing was chosen. Opening and saving go to the item dialogs from
 * Vista on and to the classic common dialogs before it, behind one request and one result type.
 * The find dialog differs from the others: it stays open after the call, so its state lives in the
 * caller's FindDialog. The printing methods also pass on ownership of device contexts and global
 * memory blocks.
 */
#include <windows.h>
#include <commdlg.h>
#include <shobjidl.h>

#include "app/application.h"
#include "app/dialogs/find_dialog.h"
#include "app/dialogs/input_box.h"
#include "app/dialogs/user_dialogs.h"
#include "platform/display/font.h"
#include "platform/display/task_dialog.h"
#include "platform/handles.h"
#include "platform/shell/system_version.h"

namespace kelp {
namespace {

// "Name|mask|Name|mask" with NULs in place of the bars, as the classic dialog wants it.
std::wstring ClassicFilter(const std::vector<FileType>& types) {
  // One type "Text" with "*.txt" becomes Text, NUL, *.txt, NUL and a last NUL; the empty string
  // this makes ends the list.
  std::wstring filter;
  for (const auto& t : types) {
    filter += t.name;
    filter.push_back(L'\0');
    filter += t.mask;
    filter.push_back(L'\0');
  }
  filter.push_back(L'\0');
  return filter;
}

// Serves both opening and saving: `Dialog` is the interface, `clsid` the matching class, and
// `extra` holds the options that only one of them needs. Cancelling and failing both give nullopt.
template <typename Dialog>
std::optional<FileChoice> ShowItemDialog(REFCLSID clsid, HWND owner, const FileDialogRequest& request,
                                         FILEOPENDIALOGOPTIONS extra) {
  ComPtr<Dialog> dialog;
  if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(Dialog), dialog.put_void())))
    return std::nullopt;
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // The new flags are added to the dialog's defaults, which would be lost if set alone.
  // FOS_FORCEFILESYSTEM keeps the choice to items that have a file system path, as
  // SIGDN_FILESYSPATH below requires.
  dialog->SetOptions(options | FOS_FORCEFILESYSTEM | extra);
  std::vector<COMDLG_FILTERSPEC> specs;
  // The specs only point into the strings of request.types, which must stay unchanged while the
  // dialog uses them.
  for (const auto& t : request.types) specs.push_back({t.name.c_str(), t.mask.c_str()});
  if (!specs.empty()) {
    dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
    dialog->SetFileTypeIndex(static_cast<UINT>(request.typeIndex));
  }
  if (!request.folder.empty()) {
    ComPtr<IShellItem> folder;
    // A folder that cannot be resolved is passed over and the dialog opens without it. The system
    // uses a default folder only when it remembers no recent one.
    if (SUCCEEDED(::SHCreateItemFromParsingName(request.folder.c_str(), nullptr, IID_IShellItem,
                                                folder.put_void())))
      dialog->SetDefaultFolder(folder.get());
  }
  dialog->SetFileName(request.fileName.c_str());
  if (FAILED(dialog->Show(owner))) return std::nullopt;
  ComPtr<IShellItem> result;
  if (FAILED(dialog->GetResult(result.put()))) return std::nullopt;
  CoTaskMemory<wchar_t> path;
  if (FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, path.put())) || !path) return std::nullopt;
  FileChoice choice{path.get(), request.typeIndex};
  UINT index = 0;
  // The index counts from 1, so 0 means no type and the requested index stays in the choice.
  if (SUCCEEDED(dialog->GetFileTypeIndex(&index)) && index > 0) choice.typeIndex = static_cast<int>(index);
  return choice;
}

std::optional<FileChoice> ShowClassicDialog(bool save, HWND owner, const FileDialogRequest& request) {
  std::wstring filter = ClassicFilter(request.types);
  std::wstring buffer = request.fileName;
  // The buffer carries the offered name in and the chosen path out. The padding with NULs ends the
  // name, and the c_str() below cuts the result at its first NUL.
  buffer.resize(32768, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = request.types.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(request.typeIndex);
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = request.folder.empty() ? nullptr : request.folder.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (request.confirmOverwrite) ofn.Flags |= OFN_OVERWRITEPROMPT;
  BOOL ok = save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn);
  if (!ok) return std::nullopt;
  return FileChoice{buffer.c_str(), static_cast<int>(ofn.nFilterIndex)};
}

}  // namespace

int SystemDialogs::TaskDialog(HWND owner, const std::wstring& title, const std::wstring& instruction,
                              const std::wstring& content, int icon, std::uint8_t buttons) {
  return ShowTaskDialog(owner, title, instruction, content, icon, buttons);
}

void SystemDialogs::Message(HWND owner, const std::wstring& text) {
  ::MessageBoxW(owner, text.c_str(), kApplicationTitle, MB_OK);
}

// Only Yes counts as consent: a box that could not be shown returns 0 and so reads as No.
bool SystemDialogs::Confirm(HWND owner, const std::wstring& text) {
  return ::MessageBoxW(owner, text.c_str(), L"Confirm", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::optional<FileChoice> SystemDialogs::OpenFile(HWND owner, const FileDialogRequest& request) {
  if (IsVistaOrLater())
    return ShowItemDialog<IFileOpenDialog>(CLSID_FileOpenDialog, owner, request, FOS_FILEMUSTEXIST);
  return ShowClassicDialog(false, owner, request);
}

std::optional<FileChoice> SystemDialogs::SaveFile(HWND owner, const FileDialogRequest& request) {
  if (IsVistaOrLater())
    return ShowItemDialog<IFileSaveDialog>(CLSID_FileSaveDialog, owner, request,
                                           request.confirmOverwrite ? FILEOPENDIALOGOPTIONS{FOS_OVERWRITEPROMPT} : FILEOPENDIALOGOPTIONS{0});
  return ShowClassicDialog(true, owner, request);
}

void SystemDialogs::Error(HWND owner, const std::wstring& message) { Application::ShowError(owner, message); }

bool SystemDialogs::InputQuery(HWND owner, const std::wstring& caption, const std::wstring& prompt,
                               std::wstring& value) {
  return ShowInputBox(owner, caption, prompt, value);
}

// --- find and replace, font dialog

bool SystemDialogs::ShowFindDialog(HWND owner, FindDialog& dialog) {
  // An open dialog is only brought forward. False therefore means either that it was open already
  // or that it could not be created.
  if (dialog.IsOpen()) {
    ::ShowWindow(dialog.Handle(), SW_SHOW);
    ::SetActiveWindow(dialog.Handle());
    return false;
  }
  // The dialog is modeless and the system goes on using this structure after the call returns, so
  // it must live in the FindDialog and not on the stack here.
  FINDREPLACEW& data = dialog.Data();
  data.hwndOwner = owner;
  HWND window = dialog.DialogKind() == FindDialog::Kind::Find ? ::FindTextW(&data) : ::ReplaceTextW(&data);
  if (!window) return false;
  dialog.Opened(window);
  return true;
}

void SystemDialogs::CloseFindDialog(FindDialog& dialog) {
  // As its Cancel button: the dialog tells its owner it ends, then goes.
  if (HWND window = dialog.Handle()) ::SendMessageW(window, WM_CLOSE, 0, 0);
  // The message is sent, not posted, so the window has dealt with it before the FindDialog is
  // marked closed.
  dialog.Closed();
}

bool SystemDialogs::ChooseFont(HWND owner, Font& font) {
  // The dialog works on a copy, and `font` is first touched after the user confirms, so cancelling
  // leaves it as it was.
  LOGFONTW chosen = font.ToLogFont();
  CHOOSEFONTW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner;
  request.lpLogFont = &chosen;
  request.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  request.rgbColors = font.Color();
  if (!::ChooseFontW(&request)) return false;
  font.SetName(chosen.lfFaceName);
  font.SetHeight(chosen.lfHeight);
  std::uint8_t style = 0;
  // The weight is reduced to bold or not: 700 and 900 give bold, 600 does not.
  if (chosen.lfWeight >= FW_BOLD) style |= kFontBold;
  if (chosen.lfItalic) style |= kFontItalic;
  if (chosen.lfUnderline) style |= kFontUnderline;
  if (chosen.lfStrikeOut) style |= kFontStrikeOut;
  font.SetStyle(style);
  font.SetCharset(chosen.lfCharSet);
  font.SetColor(request.rgbColors);
  return true;
}

// --- printing

std::unique_ptr<PrintDevice> SystemDialogs::PrintDialog(HWND owner) {
  PRINTDLGW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  // The whole text is printed; copies are left to the driver.
  dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE;
  const bool chosen = ::PrintDlgW(&dialog) && dialog.hDC;
  // These owners take the context and both memory blocks before the early return, so a cancelled
  // dialog leaks nothing; on success release() hands all three to the PrinterDevice.
  MemoryDC dc(dialog.hDC);  // a printer's DC is deleted as a memory DC is
  GlobalMemory devMode(dialog.hDevMode), devNames(dialog.hDevNames);
  if (!chosen) return nullptr;
  return std::make_unique<PrinterDevice>(dc.release(), devMode.release(), devNames.release());
}

std::optional<PageSetupChoice> SystemDialogs::PageSetupDialog(HWND owner, PrintDevice& printer,
                                                              const PageMargins& margins, PageUnits units) {
  PAGESETUPDLGW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.Flags = PSD_MARGINS |
                 (units == PageUnits::ThousandthsOfInch ? PSD_INTHOUSANDTHSOFINCHES : PSD_INHUNDREDTHSOFMILLIMETERS);
  // The numbers are in the unit the flag above names: 1000 is one inch in thousandths, 2500 is 25
  // mm in hundredths of a millimetre.
  dialog.rtMargin = {margins.left, margins.top, margins.right, margins.bottom};
  // The dialog offers the paper of the printer just chosen, and may hand back new settings for it.
  auto* chosen = dynamic_cast<PrinterDevice*>(&printer);
  if (chosen) {
    // The blocks are lent to the dialog, which may free or replace them. The printer gives them up
    // first and takes back whatever handles the structure holds afterwards, even when the user
    // cancelled.
    dialog.hDevMode = chosen->DevMode().release();
    dialog.hDevNames = chosen->DevNames().release();
  }
  const bool accepted = ::PageSetupDlgW(&dialog);
  if (chosen) {
    chosen->DevMode().reset(dialog.hDevMode);
    chosen->DevNames().reset(dialog.hDevNames);
  } else {
    // Any other kind of PrintDevice has no blocks to lend, so those the dialog made itself are
    // owned here only to be freed.
    GlobalMemory devMode(dialog.hDevMode), devNames(dialog.hDevNames);
  }
  if (!accepted) return std::nullopt;
  // Runs only on acceptance, and after the reset above, so that the printer works from the blocks
  // the dialog returned.
  if (chosen) chosen->ApplyDevMode();
  PageSetupChoice choice;
  // The unit is read back from the flags and travels with the margins, so the caller need not
  // assume the one it asked for.
  choice.units = (dialog.Flags & PSD_INTHOUSANDTHSOFINCHES) ? PageUnits::ThousandthsOfInch
                                                            : PageUnits::HundredthsOfMillimetre;
  choice.margins = {static_cast<int>(dialog.rtMargin.left), static_cast<int>(dialog.rtMargin.top),
                    static_cast<int>(dialog.rtMargin.right), static_cast<int>(dialog.rtMargin.bottom)};
  choice.paper = {static_cast<int>(dialog.ptPaperSize.x), static_cast<int>(dialog.ptPaperSize.y)};
  return choice;
}

}  // namespace kelp
