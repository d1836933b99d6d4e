/*
 * Picks fonts by asking the system and writes the choice into the caller's Font. The window font
 * is either a newly created one, which the Font then owns, or a stock one it merely uses. The
 * editor font changes only if a search of the screen's fonts finds Calibri.
 */
#include "platform/display/interface_fonts.h"

#include <windows.h>

#include <cwchar>

#include "platform/handles.h"
#include "platform/shell/system_version.h"

namespace kelp {
namespace {

struct FontSearch {
  const std::wstring* name;
  bool found;
};

int CALLBACK FindFontFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
  auto* search = reinterpret_cast<FontSearch*>(data);
  // Returning 0 ends the enumeration at the first match, so no later face can overwrite found.
  search->found = ::_wcsicmp(font->lfFaceName, search->name->c_str()) == 0;
  return search->found ? 0 : 1;
}

}  // namespace

void SetDesktopIconFont(Font& font) {
  LOGFONTW iconTitle{};
  if (::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof iconTitle, &iconTitle, 0)) {
    if (HFONT handle = ::CreateFontIndirectW(&iconTitle)) {
      font.AdoptHandle(handle);
      return;
    }
  }
  SetDefaultGuiFont(font);
}

void SetDefaultGuiFont(Font& font) { font.UseStockHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))); }

void ApplyVistaFont(Font& font, bool vistaOrLater, bool calibriInstalled) {
  // A font that is already Calibri is left alone, so applying this twice doesn't enlarge it twice.
  // Otherwise 8 points become 10.
  if (!vistaOrLater || !calibriInstalled || ::_wcsicmp(font.Name().c_str(), L"Calibri") == 0) return;
  font.SetSize(font.Size() + 2);
  font.SetName(L"Calibri");
}

void SetVistaFont(Font& font) {
  if (!IsVistaOrLater()) return;
  ApplyVistaFont(font, true, IsScreenFontInstalled(L"Calibri"));
}

bool IsScreenFontInstalled(const std::wstring& faceName) {
  ScreenDC screen(::GetDC(nullptr));
  if (!screen) return false;
  LOGFONTW wanted{};
  // DEFAULT_CHARSET lets the face match in whatever character set it has.
  wanted.lfCharSet = DEFAULT_CHARSET;
  ::wcsncpy(wanted.lfFaceName, faceName.c_str(), LF_FACESIZE - 1);
  FontSearch search{&faceName, false};
  ::EnumFontFamiliesExW(screen.get(), &wanted, FindFontFace, reinterpret_cast<LPARAM>(&search), 0);
  return search.found;
}

}  // namespace kelp
