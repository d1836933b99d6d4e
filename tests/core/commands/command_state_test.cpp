/*
 * Checks how a CommandContext, a plain description of the editor, clipboard and options, turns
 * into the state of each command. Named contexts differ from the default in a few fields, and a
 * table pairs them with a command and the flags StateOf must return. The same rows check that
 * StatesOf agrees at the command's index. Separate tests cover what the table leaves out: hints,
 * pictures, the suspended automatic copy and the hint of the empty editor.
 */
#include "core/commands/command_state.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace kelp {
namespace {

using C = Command;

// Starts from a default context, so a case names just its differences. The parameter is a plain
// function pointer, which means the lambdas passed here cannot capture anything.
CommandContext With(void (*change)(CommandContext&)) {
  CommandContext context;
  change(context);
  return context;
}

// One row of the table: a context, a command and the four flags expected. The flags are
// positional, so their order must match the rows of kStateCases.
struct StateCase {
  const char* label;
  CommandContext context;
  Command command;
  bool enabled, checked, pressed, visible;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the raw
// bytes of the struct, so it has to stay in the same namespace as StateCase.
void PrintTo(const StateCase& c, std::ostream* out) { *out << c.label; }

// The defaults matter here: the rows below rely on them being ASCII, Windows line breaks, tabs on
// and copies of unsaved text kept.
const CommandContext kEmpty{};
const CommandContext kText = With([](CommandContext& c) { c.textLength = 3; });
const CommandContext kSelection = With([](CommandContext& c) { c.textLength = 3; c.hasSelection = true; });
// The text length stays 0, which shows that saving depends on the modified flag and not on there
// being text.
const CommandContext kModified = With([](CommandContext& c) { c.modified = true; });
const CommandContext kNamed = With([](CommandContext& c) { c.named = true; });
const CommandContext kClipboardText =
    With([](CommandContext& c) { c.watchingClipboard = true; c.clipboardHasText = true; });
// The clipboard has text but is not being watched, so paste must stay off.
const CommandContext kNotWatching = With([](CommandContext& c) { c.clipboardHasText = true; });
const CommandContext kHistoryOnly = With([](CommandContext& c) {
  c.watchingClipboard = true; c.historyOn = true; c.historyHasEntries = true;
});
// Entries remain while the history is switched off: paste ignores them, but clearing the clipboard
// is still offered because there is something to clear.
const CommandContext kHistoryOffWithEntries =
    With([](CommandContext& c) { c.watchingClipboard = true; c.historyHasEntries = true; });
const CommandContext kUtf8 = With([](CommandContext& c) { c.format = {TextEncoding::Utf8, true, LineBreakStyle::Unix}; });
// Neither encoding nor line break is set, so no item of those two groups may be checked, while the
// BOM item stays available.
const CommandContext kUnset = With([](CommandContext& c) { c.format = {std::nullopt, false, std::nullopt}; });
// Assigns a whole new Options value, so fields not named here return to their defaults. useTab has
// to be turned off explicitly, because it is on by default.
const CommandContext kOptions = With([](CommandContext& c) {
  c.options = {.autoCopy = true, .forceOem = true, .useTab = false, .useSpaces = true,
               .rememberLastDirectory = true, .rememberRecentFiles = true};
});
const CommandContext kNoCopies = With([](CommandContext& c) { c.options.recoverUnsaved = false; });

// Menu items show an option through checked, tool buttons through pressed, as the automatic copy
// row shows. Enabled and visible are independent: select all stays enabled without text but is
// hidden, while cut without a selection is both disabled and hidden.
const StateCase kStateCases[] = {
    // label, context, command: enabled, checked, pressed, visible
    {"new waits for text", kEmpty, C::NewBt, false, false, false, true},
    {"new with text", kText, C::NewBt, true, false, false, true},
    {"print with text", kText, C::PrintBt, true, false, false, true},
    {"find waits for text", kEmpty, C::SearchBt, false, false, false, true},
    {"search again with text", kText, C::SearchAgainBt, true, false, false, true},
    {"replace with text", kText, C::ReplaceBt, true, false, false, true},
    {"select all hidden without text", kEmpty, C::MPopSelectAllBt, true, false, false, false},
    {"select all shown with text", kText, C::MPopSelectAllBt, true, false, false, true},
    {"cut waits for a selection", kText, C::CutBt, false, false, false, false},
    {"cut with a selection", kSelection, C::CutBt, true, false, false, true},
    {"copy with a selection", kSelection, C::CopyBt, true, false, false, true},
    {"delete with a selection", kSelection, C::DeleteBt, true, false, false, true},
    {"save waits for a change", kText, C::SaveBt, false, false, false, true},
    {"save when modified", kModified, C::SaveBt, true, false, false, true},
    {"open always", kEmpty, C::OpenBt, true, false, false, true},
    {"save as always", kEmpty, C::SaveAsBt, true, false, false, true},
    {"about always", kEmpty, C::AboutBt, true, false, false, true},
    {"launcher always", kEmpty, C::OpenCalcBt, true, false, false, true},
    {"paste without clipboard text", kEmpty, C::PasteBt, false, false, false, false},
    {"paste with clipboard text", kClipboardText, C::PasteBt, true, false, false, true},
    {"paste needs the clipboard watched", kNotWatching, C::PasteBt, false, false, false, false},
    {"paste from the history alone", kHistoryOnly, C::PasteBt, true, false, false, true},
    {"paste ignores the history while it is off", kHistoryOffWithEntries, C::PasteBt, false, false, false, false},
    {"clear clipboard with nothing", kEmpty, C::UtlClearclipboard, false, false, false, true},
    {"clear clipboard with text", kClipboardText, C::UtlClearclipboard, true, false, false, true},
    {"clear clipboard with history entries", kHistoryOffWithEntries, C::UtlClearclipboard, true, false, false, true},
    {"file tools need a name", kEmpty, C::UtlDeletefile, false, false, false, true},
    {"wipe of a named file", kNamed, C::UtlWipefile, true, false, false, true},
    {"rename of a named file", kNamed, C::UtlRenamefile, true, false, false, true},
    {"filters always", kEmpty, C::UtlTrimLeft, true, false, false, true},
    {"windows breaks checked", kEmpty, C::FmtWindows, true, true, false, true},
    {"unix breaks unchecked", kEmpty, C::FmtUnix, true, false, false, true},
    {"unix breaks checked", kUtf8, C::FmtUnix, true, true, false, true},
    {"ascii checked", kEmpty, C::EncAscii, true, true, false, true},
    {"utf8 checked", kUtf8, C::EncUtf8, true, true, false, true},
    {"no encoding checked when unset", kUnset, C::EncAscii, true, false, false, true},
    {"no break checked when unset", kUnset, C::FmtWindows, true, false, false, true},
    {"bom unavailable for ascii", kEmpty, C::EncUseBom, false, false, false, true},
    {"bom checked for utf8", kUtf8, C::EncUseBom, true, true, false, true},
    {"bom available when no encoding is set", kUnset, C::EncUseBom, true, false, false, true},
    {"tabs by default", kEmpty, C::FmtUseTab, true, true, false, true},
    {"spaces chosen", kOptions, C::FmtUseSpc, true, true, false, true},
    {"tabs not chosen", kOptions, C::FmtUseTab, true, false, false, true},
    {"force oem", kOptions, C::FmtOem, true, true, false, true},
    {"remember last directory", kOptions, C::CoRememberlastdirectory, true, true, false, true},
    {"remember recent files", kOptions, C::CoRememberrecentlyfiles, true, true, false, true},
    {"remember nothing by default", kEmpty, C::CoRememberrecentlyfiles, true, false, false, true},
    {"copies of unsaved text kept by default", kEmpty, C::CoRecoverunsaved, true, true, false, true},
    {"copies of unsaved text turned off", kNoCopies, C::CoRecoverunsaved, true, false, false, true},
    {"auto copy pressed", kOptions, C::AutocopyBt, true, false, true, true},
};

class CommandStateTest : public testing::TestWithParam<StateCase> {};

TEST_P(CommandStateTest, FollowsTheContext) {
  const StateCase& c = GetParam();
  const CommandState state = StateOf(c.command, c.context);
  EXPECT_EQ(state.enabled, c.enabled);
  EXPECT_EQ(state.checked, c.checked);
  EXPECT_EQ(state.pressed, c.pressed);
  EXPECT_EQ(state.visible, c.visible);
  // The list for all commands must give the same state as the single lookup, and IndexOf must give
  // the command's place in it.
  EXPECT_EQ(StatesOf(c.context)[IndexOf(c.command)], state);
}

// GoogleTest allows only letters, digits and underscores in these names, so "save as always"
// becomes "save_as_always". Labels must still differ after the replacement, since duplicate names
// are rejected. The cast is needed because std::isalnum is undefined for negative char values.
std::string Label(const testing::TestParamInfo<StateCase>& info) {
  std::string name;
  for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandStateTest, testing::ValuesIn(kStateCases), Label);

// A command that can be on or off, with the change that turns it on from the default context and
// the full hint expected in both states.
struct SwitchCase {
  Command command;
  void (*switchOn)(CommandContext&);
  std::u16string_view onHint, offHint;
};

const SwitchCase kSwitches[] = {
    {C::WrapBt, [](CommandContext& c) { c.wordWrap = true; }, u"Word wrap\r\n(Activated)",
     u"Word wrap\r\n(Deactivated)"},
    {C::AutocopyBt, [](CommandContext& c) { c.options.autoCopy = true; },
     u"Automatic copy selection to clipboard\r\n(Activated)",
     u"Automatic copy selection to clipboard\r\n(Deactivated)"},
    {C::MultiClpBt, [](CommandContext& c) { c.historyOn = true; },
     u"Multiple clipboard\r\n(Activated)\r\nright click to check clipboard content",
     u"Multiple clipboard\r\n(Deactivated)\r\nright click to check clipboard content"},
    {C::OntopBt, [](CommandContext& c) { c.onTop = true; }, u"Stay on-top\r\n(Activated)",
     u"Stay on-top\r\n(Deactivated)"},
};

TEST(CommandState, SwitchesShowTheirStateByPressAndHint) {
  for (const SwitchCase& s : kSwitches) {
    const CommandState off = StateOf(s.command, {});
    EXPECT_FALSE(off.pressed);
    EXPECT_EQ(off.hint, s.offHint);
    // The default context has every one of these switches off, so the fixed hint in the command
    // table must be the deactivated one.
    EXPECT_EQ(off.hint, RowOf(s.command).hint) << "the table holds the hint of the start";
    const CommandState on = StateOf(s.command, With(s.switchOn));
    EXPECT_TRUE(on.pressed);
    EXPECT_EQ(on.hint, s.onHint);
    EXPECT_TRUE(on.enabled);
  }
}

// The picture depends on the state, so it must be read from StateOf rather than from the table.
// Picture 7 is also the one PasteBt uses, so a number alone does not identify a button.
TEST(CommandState, StayOnTopShowsItsOtherPictureWhileOn) {
  EXPECT_EQ(StateOf(C::OntopBt, {}).picture, 6);
  EXPECT_EQ(StateOf(C::OntopBt, With([](CommandContext& c) { c.onTop = true; })).picture, 7);
  EXPECT_EQ(StateOf(C::PasteBt, {}).picture, 7);
}

// The table shows this button pressed for kOptions alone, so the suspension flag makes the whole
// difference. The option itself stays set.
TEST(CommandState, HeldCtrlSuspendsAutomaticCopyWithoutForgettingIt) {
  CommandContext context = kOptions;
  context.autoCopySuspended = true;
  const CommandState suspended = StateOf(C::AutocopyBt, context);
  EXPECT_FALSE(suspended.pressed);
  EXPECT_EQ(suspended.hint, u"Automatic copy selection to clipboard\r\n(Deactivated)");
  EXPECT_TRUE(context.options.autoCopy);
}

TEST(CommandState, StaticHintsComeFromTheTable) {
  EXPECT_EQ(StateOf(C::PasteBt, {}).hint, u"Paste (Ctrl+V)\r\nright click to check clipboard content");
  EXPECT_EQ(StateOf(C::NewBt, kText).hint, u"New (Ctrl+N)");
}

TEST(CommandState, EmptyEditorInvitesADoubleClickExactlyWhenPasteIsOffered) {
  EXPECT_EQ(EditorHint(kClipboardText), u"Double click to paste from clipboard");
  EXPECT_EQ(EditorHint(kHistoryOnly), u"Double click to paste from clipboard");
  EXPECT_EQ(EditorHint(kEmpty), u"");
  EXPECT_EQ(EditorHint(kNotWatching), u"");
  // A single typed character removes the hint although paste is still possible.
  CommandContext typed = kClipboardText;
  typed.textLength = 1;
  EXPECT_EQ(EditorHint(typed), u"");
}

}  // namespace
}  // namespace kelp
