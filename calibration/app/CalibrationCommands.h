#pragma once

#include "TaskProgramCommands.h"

// The calibration program's own command ids. The file, edit, window and help commands are the
// framework's (StandardCommand); the commands it shares with the other task programs have their
// ids (TaskProgramCommand, WindowCommand).
namespace CalibrationCommand {
inline constexpr int NewGraphicWindow = TaskProgramCommand::NewGraphicWindow;
inline constexpr int NewNumericWindow = TaskProgramCommand::NewNumericWindow;
inline constexpr int Font = TaskProgramCommand::Font;
inline constexpr int CursorValues = TaskProgramCommand::CursorValues;
inline constexpr int StartSequence = TaskProgramCommand::StartSequence;
inline constexpr int StopSequence = TaskProgramCommand::StopSequence;
inline constexpr int SequenceSettings = TaskProgramCommand::SequenceSettings;
inline constexpr int WindowProperties = WindowCommand::WindowProperties;
inline constexpr int RightAxisFromZero = WindowCommand::RightAxisFromZero;
inline constexpr int RightAxisMinToMax = WindowCommand::RightAxisMinToMax;
inline constexpr int CalibrationStatus = 32809;
inline constexpr int Units = TaskProgramCommand::Units;
inline constexpr int PauseSequence = TaskProgramCommand::PauseSequence;
inline constexpr int ZoomOut = WindowCommand::ZoomOut;
inline constexpr int LeftAxisFromZero = WindowCommand::LeftAxisFromZero;
inline constexpr int LeftAxisMinToMax = WindowCommand::LeftAxisMinToMax;
inline constexpr int Calculate = 32829;
inline constexpr int CalibrationValues = 32830;
inline constexpr int ZoomIn = 32833;
inline constexpr int DownloadValues = 32835;
inline constexpr int MarkInterval = 32837;
inline constexpr int UnmarkAll = 32838;
inline constexpr int Communication = 32839;
inline constexpr int DownloadBanks = 32840;
inline constexpr int UploadBanks = 32841;
inline constexpr int PrintAllBanks = 32847;
// Calculate with every interval's averages shown first (accelerator only).
inline constexpr int CalculateShowingIntervals = 32857;
inline constexpr int OpenManual = 32859;
// Posted by the worker when transactions are complete (not a menu command).
inline constexpr int TransactionsDone = 226;
} // namespace CalibrationCommand

// The window templates, each also the id of its window's menu. The bank report's template shares
// the status window's id.
namespace CalibrationTemplate {
inline constexpr int MainMenu = TaskProgramTemplate::MainMenu;
inline constexpr int Graphic = TaskProgramTemplate::Graphic;
inline constexpr int Numeric = 132;
inline constexpr int Status = 135;
inline constexpr int CursorValues = 146;
} // namespace CalibrationTemplate

// The calibration program's messages that its application and task controller show.
namespace CalibrationString {
inline constexpr int UnableToOpenWindow = 134;
inline constexpr int UnableToOpenSystemDatabase = 136;
inline constexpr int UnableToCreateDocument = 138;
inline constexpr int SystemDatabaseNotOpened = 184;
inline constexpr int WorkOffline = 211;
inline constexpr int NoMonitorSerial = 219;
inline constexpr int NoFilterConfiguration = 220;
inline constexpr int FilterConfigurationChanged = 221;
inline constexpr int CommunicationStopped = 239;
} // namespace CalibrationString
