#include "ProgramParts.h"

#include "AlarmsView.h"
#include "CommunicationDlg.h"
#include "CursorView.h"
#include "MainFrame.h"
#include "MonitorConnection.h"
#include "NumView.h"
#include "OnlineCommands.h"
#include "ProcessObjects.h"
#include "StatusView.h"
#include "UnitsDlg.h"

#include <QApplication>

namespace {

// The dialogs' parent: the main window, which lives as long as they run (the active window may be
// the splash window, which goes away on its own).
QWidget* DialogParent() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (dynamic_cast<MainFrame*>(window) != nullptr) {
            return window;
        }
    }
    return nullptr;
}

// The Measurement Status window's view of the program's monitor connection.
StatusLinks ConnectionStatusLinks() {
    MonitorConnection& connection = OnlineMonitorConnection();
    return {&connection, [&connection] { return connection.GetStatusText(); },
            [&connection] { return connection.GetLastRecord(); },
            [&connection] { return connection.HasReceivedData(); },
            [&connection](bool open) { connection.SetStatusWindowOpen(open); }};
}

} // namespace

OnlineParts OnlineProgramParts() {
    OnlineParts parts;
    // The graphic window (template 129), the task and sequence dialogs and the
    // window layout store join here as they are built.
    parts.windows[OnlineTemplate::Alarms] = {[] { return std::make_unique<CAlarmsFrm>(); },
                                             [](Document&) { return std::make_unique<CAlarmsView>(); }};
    parts.windows[OnlineTemplate::Status] = {
        [] { return std::make_unique<CStatusFrm>(); },
        [](Document&) { return std::make_unique<CStatusView>(ConnectionStatusLinks()); }};
    parts.windows[OnlineTemplate::Numeric] = {[] { return std::make_unique<CNumFrm>(); },
                                              [](Document&) {
                                                  return std::make_unique<CNumView>(
                                                      [] { return OnlineMonitorConnection().IsBusy(); });
                                              }};
    // "View Settings..." of the cursor window waits for the sequence-settings sheet.
    parts.windows[OnlineTemplate::CursorValues] = {[] { return std::make_unique<CCursorFrm>(); },
                                                   [](Document&) { return std::make_unique<CCursorView>(); }};
    parts.dialogs.units = [] {
        CUnitsDlg dialog(DialogParent());
        dialog.DoModal();
    };
    parts.dialogs.communication = [] {
        CCommunicationDlg dialog(OnlineMonitorConnection().GetState(), DialogParent());
        dialog.DoModal();
    };
    return parts;
}
