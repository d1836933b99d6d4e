// The settings file: read once at the first show, written at close, and
// rewritten at start-up when another version wrote it.
#include "app/application.h"
#include "app/main_window/main_form.h"
#include "app/settings_file.h"
#include "core/about/scrambled_store.h"
#include "platform/files/file_reading.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

// A negative colour names a system colour by its index in the low byte.
COLORREF ColorOf(int value) {
  // For example -2147483643 is 0x80000005; its low byte 5 is COLOR_WINDOW. The colour is looked up
  // at this moment, so the caller gets a plain RGB value.
  if (value < 0) return ::GetSysColor(value & 0xFF);
  return static_cast<COLORREF>(value);
}

}  // namespace

// The settings file's name is built from this text, and the same text is passed to ReadSettings
// and WriteSettings, so reading and writing must agree on it.
std::wstring MainForm::ProgramName() const {
  return ToWide(DecodeConstantText(ScrambledRole::ProgramName, ansi_));
}

// Serves both directions: ReadSettings is given the font in use before the stored one is applied,
// and CurrentSettings stores the font in use at saving.
FontSettings MainForm::EditorFontSettings() const {
  const Font& font = view_.EditorFont();
  return {ToU16(font.Name()), font.Charset(), static_cast<int>(font.Color()), font.Size(), font.Style()};
}

// Returns the settings as well as applying them, because FormShow still needs the stored place,
// size and version.
Settings MainForm::ReadAndApplySettings() {
  IniFile ini = ReadSettingsFile(IniFileName_, ansi_);
  Settings s = ReadSettings(ini, ToU16(ProgramName()), EditorFontSettings(), dpi_);

  memo_.UseStandardControl(s.standardEditControl);
  // A stored option that is on runs its command; one that is off does nothing and relies on the
  // state being off already, as FormCreate leaves stay-on-top.
  if (s.onTop) view_.OntopBtClick();
  if (s.wrapText) view_.WrapBtClick();
  options_.autoCopy = s.autoCopy;
  if (s.multiClipboard) edit_.MultiClpBtClick();
  prefs_.MultiClpDepth_ = s.multiClpDepth;
  memo_.SetColor(ColorOf(s.memoColor));
  prefs_.CustomColors_ = ToWide(s.memoCustColors);
  options_.useTab = s.useTab;
  options_.useSpaces = s.useSpc;
  prefs_.TabLength_ = s.tabLength;

  // Changes a copy and sets it once, so the editor never shows a half-changed font.
  Font editorFont = view_.EditorFont();
  editorFont.SetName(ToWide(s.font.name));
  editorFont.SetCharset(static_cast<std::uint8_t>(s.font.charSet));
  editorFont.SetColor(ColorOf(s.font.color));
  editorFont.SetSize(s.font.size);
  editorFont.SetStyle(static_cast<std::uint8_t>(s.font.style));
  view_.SetEditorFont(editorFont);

  printer_.PageSetup_ = {s.marginLeft, s.marginTop, s.marginRight, s.marginBottom};
  options_.rememberLastDirectory = s.rememberLast;
  document_.LastOpenDir_ = ToWide(s.lastOpen);
  document_.LastSaveDir_ = ToWide(s.lastSave);
  options_.rememberRecentFiles = s.rememberRecentFiles;
  options_.recoverUnsaved = s.recoverUnsaved;
  if (s.rememberRecentFiles) document_.RecentFiles_ = s.recentFiles;
  // Comes last because the commands' states are computed from the options set above.
  RefreshCommands();
  return s;
}

// The counterpart of ReadAndApplySettings: an option added to one has to be added to the other, or
// it is lost between runs.
Settings MainForm::CurrentSettings() const {
  Settings s;
  RECT r;
  ::GetWindowRect(hwnd_, &r);
  s.mainX = r.left;
  s.mainY = r.top;
  s.mainW = r.right - r.left;
  s.mainH = r.bottom - r.top;
  s.onTop = view_.FormOnTop();
  s.wrapText = memo_.WordWrap();
  s.autoCopy = options_.autoCopy;
  s.multiClipboard = clipboard_.ActiveMultiClp();
  s.multiClpDepth = prefs_.MultiClpDepth_;
  s.memoColor = static_cast<int>(memo_.Color());
  s.memoCustColors = ToU16(prefs_.CustomColors_);
  s.useTab = options_.useTab;
  s.useSpc = options_.useSpaces;
  s.tabLength = prefs_.TabLength_;
  s.standardEditControl = memo_.UsesStandardControl();
  s.recoverUnsaved = options_.recoverUnsaved;
  s.font = EditorFontSettings();
  s.marginLeft = printer_.PageSetup_.left;
  s.marginTop = printer_.PageSetup_.top;
  s.marginRight = printer_.PageSetup_.right;
  s.marginBottom = printer_.PageSetup_.bottom;
  s.rememberLast = options_.rememberLastDirectory;
  s.lastOpen = ToU16(document_.LastOpenDir_);
  s.lastSave = ToU16(document_.LastSaveDir_);
  // Both the option and a list are required, which makes the dereference below valid.
  s.rememberRecentFiles = options_.rememberRecentFiles && document_.RecentFiles_.has_value();
  if (s.rememberRecentFiles) s.recentFiles = *document_.RecentFiles_;
  return s;
}

void MainForm::SaveSettings() {
  // Starts from the file's present content, so the new values are written over what is there.
  IniFile ini = ReadSettingsFile(IniFileName_, ansi_);
  RECT r;
  ::GetWindowRect(hwnd_, &r);
  // A window as wide or as high as the primary screen is treated like a maximized one: at 1920 x
  // 1080, a width of 1920 is not recorded.
  bool writePlacement = !Maximized_ && r.right - r.left < ::GetSystemMetrics(SM_CXSCREEN) &&
                        r.bottom - r.top < ::GetSystemMetrics(SM_CYSCREEN);
  WriteSettings(ini, ToU16(ProgramName()), CurrentSettings(), writePlacement);
  if (!WriteSettingsFile(IniFileName_, ini)) dialogs_.Error(hwnd_, L"Unable to write to " + IniFileName_);
}

// Must follow ReadAndApplySettings, since the old file is deleted and rewritten from the running
// state. Deleting first keeps SaveSettings from reading the old entries back in. A first run has
// an empty stored version, so it also writes a file here.
void MainForm::ApplyVersionRule(const std::u16string& storedVersion) {
  if (storedVersion == kSettingsVersion) return;
  if (FileExists(IniFileName_)) ::DeleteFileW(IniFileName_.c_str());
  SaveSettings();
}

}  // namespace kelp
