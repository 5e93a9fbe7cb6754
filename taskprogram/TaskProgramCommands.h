#pragma once

#include "StandardCommands.h"
#include "WindowCommands.h"

// The command ids the task programs' shared menus and toolbar pictures know: the online
// program's numbers, which calibration keeps for these commands. The measurement windows' own
// commands are WindowCommand's.
namespace TaskProgramCommand {
inline constexpr int NewGraphicWindow = 32774;
inline constexpr int NewNumericWindow = 32775;
inline constexpr int Font = 32782;
inline constexpr int CursorValues = 32784;
inline constexpr int StartSequence = 32797;
inline constexpr int StopSequence = 32798;
inline constexpr int SequenceSettings = 32799;
inline constexpr int AlarmStatus = 32808;
inline constexpr int Units = 32810;
inline constexpr int PauseSequence = 32812;
} // namespace TaskProgramCommand

// The templates whose ids the task programs share: the main menu shown while no window is open,
// and the graphic window, whose menu names the toolbar's buttons.
namespace TaskProgramTemplate {
inline constexpr int MainMenu = 128;
inline constexpr int Graphic = 129;
} // namespace TaskProgramTemplate

// The message of the task programs' main frame.
namespace TaskProgramString {
inline constexpr int StopMeasurementQuestion = 167;
} // namespace TaskProgramString
