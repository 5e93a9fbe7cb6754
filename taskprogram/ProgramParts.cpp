/*
 * Builds the pieces task programs wire into their windows: views and status links reach the
 * monitor connection through lambdas that capture it by reference, the layout store is connected
 * to the running application's command dispatch and the task document's views, and the cursor
 * state for the user-event dialog is read from the cursor source when asked.
 */
#include "ProgramParts.h"

#include "CGraphView.h"
#include "CursorSource.h"
#include "Document.h"
#include "MainFrame.h"
#include "ModalEditFlag.h"
#include "MonitorConnection.h"
#include "NumView.h"
#include "SequenceSheet.h"
#include "StatusView.h"
#include "TaskViews.h"
#include "UserEventDlg.h"
#include "WindowLayoutStore.h"

#include <QApplication>

// The dialogs' parent: the main window, which lives as long as they run (the active window may be
// the splash window, which goes away on its own).
QWidget* DialogParent() {
    // The first top-level MainFrame found is returned; with none, dialogs get a null parent.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (dynamic_cast<MainFrame*>(window) != nullptr) {
            return window;
        }
    }
    return nullptr;
}

void ViewSequenceSettings(SequenceSettings& settings) {
    const ScopedModalEdit modalEdit;
    COSequenceSheet sheet(settings, true, DialogParent());
    sheet.DoModal();
}

QFont ProgramScreenFont() {
    // When the running application is missing or is not a TaskProgramApp, the application-wide Qt
    // font is used instead.
    const auto* app = dynamic_cast<const TaskProgramApp*>(Application::Instance());
    return app != nullptr ? app->Fonts().screen : QApplication::font();
}

namespace {

WindowViewLinks ConnectionViewLinks(const MonitorConnection& connection) {
    WindowViewLinks links;
    links.screenFont = ProgramScreenFont;
    // Captured by reference: a view made here must not outlive the connection it was made for.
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
            // Commands are dropped when no application is running; the view list is empty when
            // there is no task document or it is not a Document.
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
    // The short-circuit keeps the cursor source from being asked for its settings when there is
    // none.
    cursor.numberMode = cursor.hasSource && source.GetCursorSource()->Settings().IsNumberMode();
    cursor.left = source.GetLeftCursor();
    cursor.sameMeasurement = source.CursorsOnSameMeasurement();
    return cursor;
}
