// The interface fonts chosen when the main window is created.
#pragma once

#include <string>

#include "platform/display/font.h"

namespace kelp {

// The window font: the system's icon-title font, else the default GUI font.
void SetDesktopIconFont(Font& font);
void SetDefaultGuiFont(Font& font);
// The editor font: Calibri, two points larger, where the system has it.
void SetVistaFont(Font& font);
// The rule above with the system's answers passed in.
void ApplyVistaFont(Font& font, bool vistaOrLater, bool calibriInstalled);

bool IsScreenFontInstalled(const std::wstring& faceName);

}  // namespace kelp
