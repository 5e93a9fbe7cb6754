#pragma once

#include "TaskProgramCommands.h"

// The online program's own command ids, and the window templates (each also the id of the
// window's menu). The file, edit, window and help commands are the framework's (StandardCommand).
namespace OnlineCommand {
inline constexpr int NewGraphicWindow = TaskProgramCommand::NewGraphicWindow;
inline constexpr int NewNumericWindow = TaskProgramCommand::NewNumericWindow;
inline constexpr int Font = TaskProgramCommand::Font;
inline constexpr int CursorValues = TaskProgramCommand::CursorValues;
inline constexpr int UserEvent = 32795;
inline constexpr int StartSequence = TaskProgramCommand::StartSequence;
inline constexpr int StopSequence = TaskProgramCommand::StopSequence;
inline constexpr int SequenceSettings = TaskProgramCommand::SequenceSettings;
inline constexpr int WindowProperties = WindowCommand::WindowProperties;
inline constexpr int RightAxisFromZero = WindowCommand::RightAxisFromZero;
inline constexpr int RightAxisMinToMax = WindowCommand::RightAxisMinToMax;
inline constexpr int AlarmStatus = TaskProgramCommand::AlarmStatus;
inline constexpr int MeasurementStatus = 32809;
inline constexpr int Units = TaskProgramCommand::Units;
inline constexpr int PauseSequence = TaskProgramCommand::PauseSequence;
inline constexpr int ZoomOut = WindowCommand::ZoomOut;
inline constexpr int LeftAxisFromZero = WindowCommand::LeftAxisFromZero;
inline constexpr int LeftAxisMinToMax = WindowCommand::LeftAxisMinToMax;
inline constexpr int Communication = 32820;
inline constexpr int ZoomIn = WindowCommand::ZoomIn;
inline constexpr int OpenManual = 32828;
// Posted by the worker when transactions are complete (not a menu command).
inline constexpr int TransactionsDone = 214;
} // namespace OnlineCommand

namespace OnlineTemplate {
inline constexpr int MainMenu = TaskProgramTemplate::MainMenu;
inline constexpr int Graphic = TaskProgramTemplate::Graphic;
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
inline constexpr int StopMeasurementQuestion = TaskProgramString::StopMeasurementQuestion;
inline constexpr int SystemDatabaseNotOpened = 184;
inline constexpr int NoGasesToMeasure = 203;
} // namespace OnlineString
