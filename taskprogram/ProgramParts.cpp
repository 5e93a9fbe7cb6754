#include "ProgramParts.h"

#include "AlarmsView.h"
#include "CGraphFrame.h"
#include "CGraphView.h"
#include "CommunicationDlg.h"
#include "CurrentSequence.h"
#include "CursorSource.h"
#include "CursorView.h"
#include "Document.h"
#include "MainFrame.h"
#include "ModalEditFlag.h"
#include "MonitorConnection.h"
#include "NewTaskDlg.h"
#include "NumView.h"
#include "OnlineCommands.h"
#include "OpenTaskDlg.h"
#include "ProcessObjects.h"
#include "SequenceSheet.h"
#include "StandardCommands.h"
#include "StartSequenceDlg.h"
#include "StatusView.h"
#include "TaskViews.h"
#include "UnitsDlg.h"
#include "UserEventDlg.h"
#include "WindowDefinition.h"
#include "WindowLayoutStore.h"

#include <QApplication>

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

namespace {

// The program's monitor connection: the one made last (the process object, unless a test made its
// own).
MonitorConnection& Connection() {
    MonitorConnection* made = GetMonitorConnection();
    return made != nullptr ? *made : OnlineMonitorConnection();
}

} // namespace

void ViewSequenceSettings(SequenceSettings& settings) {
    const ScopedModalEdit modalEdit;
    COSequenceSheet sheet(settings, true, DialogParent());
    sheet.DoModal();
}

QFont ProgramScreenFont() {
    const auto* app = dynamic_cast<const TaskProgramApp*>(Application::Instance());
    return app != nullptr ? app->Fonts().screen : QApplication::font();
}

namespace {

WindowViewLinks ConnectionViewLinks(const MonitorConnection& connection) {
    WindowViewLinks links;
    links.screenFont = ProgramScreenFont;
    links.connectionBusy = [&connection] { return connection.IsBusy(); };
    return links;
}

} // namespace

std::unique_ptr<View> MakeGraphView(const MonitorConnection& connection) {
    return std::make_unique<CGraphView>(ConnectionViewLinks(connection));
}

std::unique_ptr<View> MakeNumericView(const MonitorConnection& connection) {
    return std::make_unique<CNumView>(ConnectionViewLinks(connection));
}

WindowLayoutStore& ConnectedLayoutStore() {
    WindowLayoutStore& store = GetWindowLayoutStore();
    store.Connect(
        [](int command) {
            if (Application* app = Application::Instance()) {
                app->DispatchCommand(command);
            }
        },
        [] {
            const auto* document = dynamic_cast<const Document*>(GetTaskDocument());
            return document != nullptr ? document->Views() : std::vector<View*>{};
        });
    return store;
}

StatusLinks ConnectionStatusLinks(MonitorConnection& connection) {
    return {&connection, [&connection] { return connection.GetStatusText(); },
            [&connection] { return connection.GetLastRecord(); },
            [&connection] { return connection.HasReceivedData(); },
            [&connection](bool open) { connection.SetStatusWindowOpen(open); }};
}

UserEventCursor CursorSourceForUserEvent() {
    const CursorSource& source = CursorSourceInstance();
    UserEventCursor cursor;
    cursor.windowOpen = source.IsCursorWindowOpen();
    cursor.hasSource = source.HasCursorSource();
    cursor.numberMode = cursor.hasSource && source.GetCursorSource()->Settings().IsNumberMode();
    cursor.left = source.GetLeftCursor();
    cursor.sameMeasurement = source.CursorsOnSameMeasurement();
    return cursor;
}

OnlineParts OnlineProgramParts() {
    OnlineParts parts;
    parts.dialogs.newTask = []() -> std::optional<std::string> {
        CNewTaskDlg dialog(DialogParent());
        if (dialog.DoModal() != DialogResult::Ok) {
            return std::nullopt;
        }
        return dialog.GetDescription();
    };
    parts.dialogs.openTask = []() -> std::optional<TaskListEntry> {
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
        CCommunicationDlg dialog(Connection().GetState(), DialogParent());
        dialog.DoModal();
    };
    return parts;
}
