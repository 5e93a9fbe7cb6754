#pragma once

#include "StandardCommands.h"

// The online program's own command ids, and the window templates (each also the id of the
// window's menu). The file, edit, window and help commands are the framework's (StandardCommand).
namespace OnlineCommand {
inline constexpr int NewGraphicWindow = 32774;
inline constexpr int NewNumericWindow = 32775;
inline constexpr int Font = 32782;
inline constexpr int CursorValues = 32784;
inline constexpr int UserEvent = 32795;
inline constexpr int StartSequence = 32797;
inline constexpr int StopSequence = 32798;
inline constexpr int SequenceSettings = 32799;
inline constexpr int WindowProperties = 32801;
inline constexpr int RightAxisFromZero = 32803;
inline constexpr int RightAxisMinToMax = 32804;
inline constexpr int AlarmStatus = 32808;
inline constexpr int MeasurementStatus = 32809;
inline constexpr int Units = 32810;
inline constexpr int PauseSequence = 32812;
inline constexpr int ZoomOut = 32815;
inline constexpr int LeftAxisFromZero = 32816;
inline constexpr int LeftAxisMinToMax = 32817;
inline constexpr int Communication = 32820;
inline constexpr int ZoomIn = 32824;
inline constexpr int OpenManual = 32828;
// Posted by the worker when transactions are complete (not a menu command).
inline constexpr int TransactionsDone = 214;
} // namespace OnlineCommand

namespace OnlineTemplate {
inline constexpr int MainMenu = 128;
inline constexpr int Graphic = 129;
inline constexpr int Numeric = 132;
inline constexpr int Alarms = 133;
inline constexpr int Status = 135;
inline constexpr int CursorValues = 146;
} // namespace OnlineTemplate

// The online program's messages that its application shows.
namespace OnlineString {
inline constexpr int UnableToOpenWindow = 134;
inline constexpr int UnableToOpenSystemDatabase = 136;
inline constexpr int UnableToCreateDocument = 138;
inline constexpr int StopMeasurementQuestion = 167;
inline constexpr int SystemDatabaseNotOpened = 184;
inline constexpr int NoGasesToMeasure = 203;
} // namespace OnlineString
