#pragma once

#include "TaskProgramCommands.h"

// The presentation program's own command ids, and its window templates (each also the id of the
// window's menu). The file, edit, window and help commands are the framework's (StandardCommand);
// the window commands its window menus share with the other task programs have their ids
// (TaskProgramCommand, WindowCommand).
namespace PresentationCommand {
inline constexpr int NewGraphicWindow = TaskProgramCommand::NewGraphicWindow;
inline constexpr int NewNumericWindow = TaskProgramCommand::NewNumericWindow;
inline constexpr int Font = 32782;
inline constexpr int CursorValues = TaskProgramCommand::CursorValues;
inline constexpr int UserEvent = 32795;
inline constexpr int WindowProperties = WindowCommand::WindowProperties;
inline constexpr int LeftAxisFromZero = 32810;
inline constexpr int LeftAxisMinToMax = 32811;
inline constexpr int RightAxisFromZero = 32812;
inline constexpr int RightAxisMinToMax = 32813;
inline constexpr int ZoomOut = 32814;
inline constexpr int ZoomIn = 32815;
inline constexpr int ScrollFirst = 32818;
inline constexpr int ScrollLast = 32819;
inline constexpr int ScrollForward = 32820;
inline constexpr int ScrollBack = 32821;
inline constexpr int Units = 32822;
inline constexpr int OpenManual = 32824;
inline constexpr int ExportMeasurements = 32829;
} // namespace PresentationCommand

namespace PresentationTemplate {
inline constexpr int MainMenu = 128;
inline constexpr int Graphic = 129;
inline constexpr int Numeric = 132;
inline constexpr int CursorValues = 133;
} // namespace PresentationTemplate

// The presentation program's messages that its application and export show.
namespace PresentationString {
inline constexpr int UnableToOpenWindow = 134;
inline constexpr int UnableToOpenSystemDatabase = 136;
inline constexpr int DatabaseError = 148;
inline constexpr int LegalInterval = 149;
inline constexpr int IntervalBetweenDays = 150;
inline constexpr int UnableToWriteFile = 152;
inline constexpr int UnableToCreateFile = 153;
inline constexpr int NoMeasurements = 221;
inline constexpr int SkippedTime = 260;
} // namespace PresentationString
