#pragma once

#include "StatusView.h"
#include "TaskProgramApp.h"
#include "UserEventDlg.h"

#include <QFont>
#include <memory>

class MonitorConnection;
class QWidget;
class SequenceSettings;
class View;
class WindowLayoutStore;

// Where the cursors of the Cursor Values window stand: the left cursor of the cursor-source
// window, whether both cursors are on one measurement, and how the source shows its x axis.
UserEventCursor CursorSourceForUserEvent();

// The parent of the programs' dialogs: the main window.
QWidget* DialogParent();

// "View Settings..." of the Cursor Values window: the settings of a sequence at the cursor,
// read-only; the cursors stay where they are meanwhile.
void ViewSequenceSettings(SequenceSettings& settings);

// The screen font of the running task program's windows.
QFont ProgramScreenFont();

// The pieces the task programs share: the graphic and numeric windows' views with the program's
// screen font and the connection, the status window's view of the connection, and the window
// layout store that opens windows through the program's commands on the task's document.
std::unique_ptr<View> MakeGraphView(const MonitorConnection& connection);
std::unique_ptr<View> MakeNumericView(const MonitorConnection& connection);
StatusLinks ConnectionStatusLinks(MonitorConnection& connection);
WindowLayoutStore& ConnectedLayoutStore();
