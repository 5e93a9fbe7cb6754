#pragma once

#include "StandardCommands.h"

// The calibration program's own command ids. The file, edit, window and help commands are the
// framework's (StandardCommand); the window commands 32774, 32775, 32784 and 32801 and the axis
// buttons have the online program's ids.
namespace CalibrationCommand {
inline constexpr int NewGraphicWindow = 32774;
inline constexpr int NewNumericWindow = 32775;
inline constexpr int Font = 32782;
inline constexpr int CursorValues = 32784;
inline constexpr int StartSequence = 32797;
inline constexpr int StopSequence = 32798;
inline constexpr int SequenceSettings = 32799;
inline constexpr int WindowProperties = 32801;
inline constexpr int RightAxisFromZero = 32803;
inline constexpr int RightAxisMinToMax = 32804;
inline constexpr int CalibrationStatus = 32809;
inline constexpr int Units = 32810;
inline constexpr int PauseSequence = 32812;
inline constexpr int ZoomOut = 32815;
inline constexpr int LeftAxisFromZero = 32816;
inline constexpr int LeftAxisMinToMax = 32817;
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
inline constexpr int MainMenu = 128;
inline constexpr int Graphic = 129;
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
