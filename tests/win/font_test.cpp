/*
 * Checks the size arithmetic, handles and copies of Font, then the routines that choose interface
 * fonts. A Font joins a set of attributes to a GDI handle: Handle gives the same one while nothing
 * changes, and AdoptHandle goes the other way, filling the attributes from a given font.
 * ApplyVistaFont takes its two conditions as arguments, so both outcomes can be tested on any
 * system.
 */
#include <gtest/gtest.h>

#include "platform/display/font.h"
#include "platform/display/interface_fonts.h"

namespace kelp {
namespace {

// Courier New 13 pixels high, as the editor is designed, at 96 pixels per inch.
Font EditorDesignFont() {
  Font font(96);
  font.SetName(L"Courier New");
  font.SetHeight(-13);
  return font;
}

TEST(Font, SizeFollowsHeightRoundedAsMulDiv) {
  const struct {
    int pixelsPerInch;
    int height;
    // The size is -height * 72 / pixelsPerInch, rounded to the nearest: 13 * 72 / 96 = 9.75 gives
    // 10, and 13 * 72 / 120 = 7.8 gives 8. A positive height gives a negative size.
    int size;
  } cases[] = {{96, -13, 10}, {96, -16, 12}, {96, -11, 8}, {120, -13, 8}, {144, -20, 10}, {96, 16, -12}};
  for (const auto& c : cases) {
    Font font(c.pixelsPerInch);
    font.SetHeight(c.height);
    EXPECT_EQ(font.Size(), c.size) << c.pixelsPerInch << " " << c.height;
  }
  Font font(96);
  font.SetSize(12);
  // The way back: 12 * 96 / 72 = 16, negated.
  EXPECT_EQ(font.Height(), -16);
}

TEST(Font, HandleIsMadeAgainAfterAChange) {
  Font font = EditorDesignFont();
  const HFONT first = font.Handle();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(font.Handle(), first);
  font.SetStyle(kFontBold | kFontItalic);
  const HFONT second = font.Handle();
  ASSERT_NE(second, nullptr);
  // Read back from GDI, so the checks see the font really made and not the attributes Font stores.
  LOGFONTW made{};
  ASSERT_NE(::GetObjectW(second, sizeof made, &made), 0);
  EXPECT_STREQ(made.lfFaceName, L"Courier New");
  EXPECT_EQ(made.lfHeight, -13);
  EXPECT_EQ(made.lfWeight, FW_BOLD);
  EXPECT_TRUE(made.lfItalic);
  EXPECT_FALSE(made.lfUnderline);
}

TEST(Font, CopyHasTheAttributesAndItsOwnHandle) {
  Font font = EditorDesignFont();
  font.SetColor(RGB(1, 2, 3));
  Font copy = font;
  EXPECT_EQ(copy, font);
  // With one handle between them, a change to either font could take the handle away from the
  // other.
  EXPECT_NE(copy.Handle(), font.Handle());
}

TEST(Font, AdoptedHandleGivesItsAttributes) {
  LOGFONTW wanted{};
  wanted.lfHeight = -15;
  wanted.lfWeight = FW_BOLD;
  wanted.lfUnderline = TRUE;
  wanted.lfCharSet = GREEK_CHARSET;
  ::lstrcpyW(wanted.lfFaceName, L"Arial");
  const HFONT handle = ::CreateFontIndirectW(&wanted);
  Font font(96);
  font.AdoptHandle(handle);
  EXPECT_EQ(font.Handle(), handle);
  EXPECT_EQ(font.Name(), L"Arial");
  EXPECT_EQ(font.Height(), -15);
  EXPECT_EQ(font.Style(), kFontBold | kFontUnderline);
  EXPECT_EQ(font.Charset(), GREEK_CHARSET);
}

TEST(InterfaceFonts, DesktopIconAndDefaultGuiFontsGiveUsableHandles) {
  Font window(96);
  SetDesktopIconFont(window);
  EXPECT_NE(window.Handle(), nullptr);
  EXPECT_FALSE(window.Name().empty());

  Font gui(96);
  SetDefaultGuiFont(gui);
  EXPECT_EQ(gui.Handle(), ::GetStockObject(DEFAULT_GUI_FONT));
  // The stock font must survive the change that replaces it.
  gui.SetName(L"Arial");
  LOGFONTW stock{};
  EXPECT_NE(::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock), 0);
}

TEST(VistaFont, CalibriTwoPointsLargerOnceOnly) {
  Font font = EditorDesignFont();
  ApplyVistaFont(font, true, true);
  EXPECT_EQ(font.Name(), L"Calibri");
  // The design height of -13 is size 10, and two more make 12.
  EXPECT_EQ(font.Size(), 12);
  const Font once = font;
  ApplyVistaFont(font, true, true);
  // The second call finds Calibri already set; without that check the size would grow to 14.
  EXPECT_EQ(font, once);
}

TEST(VistaFont, NothingChangesBeforeVistaOrWithoutCalibri) {
  const Font design = EditorDesignFont();
  for (const auto& [vista, installed] : {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
    Font font = design;
    ApplyVistaFont(font, vista, installed);
    EXPECT_EQ(font, design) << vista << installed;
  }
  Font lowerCase = design;
  lowerCase.SetName(L"calibri");
  ApplyVistaFont(lowerCase, true, true);
  // The name is compared without regard to case, so "calibri" counts as already set and stays at
  // size 10.
  EXPECT_EQ(lowerCase.Size(), 10);
}

TEST(VistaFont, SystemRoutineAppliedTwiceEqualsOnce) {
  Font font = EditorDesignFont();
  SetVistaFont(font);
  const Font once = font;
  SetVistaFont(font);
  // What the routine picks depends on the system, so only the two results are compared.
  EXPECT_EQ(font, once);
}

}  // namespace
}  // namespace kelp
