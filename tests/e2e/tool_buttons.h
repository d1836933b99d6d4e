// The tool buttons the end-to-end tests press, by the control command the
// window gives each, taken from the command table it builds its tool bars from.
#pragma once

#include <vector>

#include "core/commands/commands.h"

namespace kelp::e2e {

inline int ToolButton(Command command) { return ToolButtonId(command).value(); }

// Every tool button, both bars top to bottom.
inline std::vector<int> AllToolCommands() {
  std::vector<int> commands;
  for (const auto* bar : {&kLeftToolBarCommands, &kRightToolBarCommands})
    for (Command command : *bar) commands.push_back(ToolButton(command));
  return commands;
}

inline const int kNewButton = ToolButton(Command::NewBt);
inline const int kOpenButton = ToolButton(Command::OpenBt);
inline const int kSaveButton = ToolButton(Command::SaveBt);
inline const int kSaveAsButton = ToolButton(Command::SaveAsBt);
inline const int kPrintButton = ToolButton(Command::PrintBt);
inline const int kPasteButton = ToolButton(Command::PasteBt);
inline const int kSearchButton = ToolButton(Command::SearchBt);
inline const int kReplaceButton = ToolButton(Command::ReplaceBt);
inline const int kAboutButton = ToolButton(Command::AboutBt);
inline const int kWrapButton = ToolButton(Command::WrapBt);
inline const int kMultiClipboardButton = ToolButton(Command::MultiClpBt);
inline const int kFormatButton = ToolButton(Command::FormatBt);
inline const int kToolsButton = ToolButton(Command::UtilitiesBt);
inline const int kOntopButton = ToolButton(Command::OntopBt);
inline const int kSendMailButton = ToolButton(Command::SendMailBt);
inline const int kOpenBrowserButton = ToolButton(Command::OpenBrowserBt);
inline const int kConfigButton = ToolButton(Command::ConfigBt);

}  // namespace kelp::e2e
