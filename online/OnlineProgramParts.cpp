/*
 * Fills the online program's parts: the dialog runners and, keyed by template id, a frame maker
 * and a view maker for each window kind. Each dialog is built on the stack with the main window as
 * its parent and run modally. The monitor connection is looked up each time a view or dialog is
 * made, not when the parts are filled, so a connection made later is the one that gets used.
 */
#include "OnlineProgramParts.h"

#include "AlarmsView.h"
#include "CGraphFrame.h"
#include "CommunicationDlg.h"
#include "CurrentSequence.h"
#include "CursorView.h"
#include "MonitorConnection.h"
#include "NewTaskDlg.h"
#include "NumView.h"
#include "OnlineCommands.h"
#include "OpenTaskDlg.h"
#include "ProcessObjects.h"
#include "ProgramParts.h"
#include "SequenceSheet.h"
#include "StartSequenceDlg.h"
#include "StatusView.h"
#include "UnitsDlg.h"
#include "UserEventDlg.h"
#include "WindowLayoutStore.h"

namespace {

// The program's monitor connection: the one made last (the process object, unless a test made its
// own).
MonitorConnection& Connection() {
    // When GetMonitorConnection returns null, the process object is used instead.
    MonitorConnection* made = GetMonitorConnection();
    return made != nullptr ? *made : OnlineMonitorConnection();
}

} // namespace

TaskProgramParts OnlineProgramParts() {
    TaskProgramParts parts;
    // Any result other than Ok yields no description, and the new-task command stops there.
    parts.dialogs.newTask = []() -> std::optional<std::string> {
        CNewTaskDlg dialog(DialogParent());
        if (dialog.DoModal() != DialogResult::Ok) {
            return std::nullopt;
        }
        return dialog.GetDescription();
    };
    parts.dialogs.openTask = []() -> std::optional<TaskListEntry> {
        // The open-task dialog is told whether the connection is offline.
        COpenTaskDlg dialog(Connection().IsOffline(), DialogParent());
        if (dialog.DoModal() != DialogResult::Ok) {
            return std::nullopt;
        }
        return dialog.GetTask();
    };
    parts.dialogs.startSequence = [] {
        CStartSequenceDlg dialog(DialogParent());
        dialog.DoModal();
    };
    parts.dialogs.sequenceSettings = [] {
        COSequenceSheet sheet(GetCurrentSequence().Settings(), false, DialogParent());
        sheet.DoModal();
    };
    parts.dialogs.userEvent = [] {
        CUserEventDlg dialog(DialogParent(), CursorSourceForUserEvent);
        dialog.DoModal();
    };
    // Window layouts are kept in the connected layout store.
    parts.layout = &ConnectedLayoutStore();
    parts.windows[OnlineTemplate::Graphic] = {[] { return std::make_unique<CGraphFrame>(); },
                                              [](Document&) { return MakeGraphView(Connection()); }};
    parts.windows[OnlineTemplate::Alarms] = {[] { return std::make_unique<CAlarmsFrm>(); },
                                             [](Document&) { return std::make_unique<CAlarmsView>(); }};
    parts.windows[OnlineTemplate::Status] = {
        [] { return std::make_unique<CStatusFrm>(); },
        [](Document&) { return std::make_unique<CStatusView>(ConnectionStatusLinks(Connection())); }};
    parts.windows[OnlineTemplate::Numeric] = {[] { return std::make_unique<CNumFrm>(); },
                                              [](Document&) { return MakeNumericView(Connection()); }};
    // "View Settings..." of the cursor window waits for the sequence-settings sheet.
    parts.windows[OnlineTemplate::CursorValues] = {
        [] { return std::make_unique<CCursorFrm>(); },
        [](Document&) { return std::make_unique<CCursorView>(ViewSequenceSettings); }};
    parts.dialogs.units = [] {
        CUnitsDlg dialog(DialogParent());
        dialog.DoModal();
    };
    parts.dialogs.communication = [] {
        // The communication dialog gets the connection's state as it is when the dialog opens.
        CCommunicationDlg dialog(Connection().GetState(), DialogParent());
        dialog.DoModal();
    };
    return parts;
}
