/*
 * Makes task documents (CDBDoc) from the template's links and ties the closing of all documents to
 * the running measurement. ConfirmCloseTask asks, while the main window is visible, whether a
 * measurement under way may stop; it then stops it, marks the task closed and closes the documents
 * itself.
 */
#include "MeasDocTemplate.h"

#include "Application.h"
#include "DBDoc.h"
#include "MonitorLinks.h"
#include "StandardCommands.h"
#include "SystemDatabase.h"
#include "TaskClose.h"

namespace {

bool MainWindowVisible() {
    const Application* app = Application::Instance();
    return app != nullptr && app->MainWindow() != nullptr && app->MainWindow()->isVisible();
}

} // namespace

CMeasDocTemplate::CMeasDocTemplate(int resourceId, QString templateString, FrameFactory makeFrame,
                                   ViewFactory makeView, TaskDocumentLinks links)
    : DocTemplate(
          resourceId, std::move(templateString), [links] { return std::make_unique<CDBDoc>(links); },
          std::move(makeFrame), std::move(makeView)),
      links_(links) {}

int CMeasDocTemplate::ConfirmCloseTask() {
    SystemDatabase& system = GetSystemDatabase();
    // Nothing runs, so closing needs no question.
    if (!system.IsTaskOpen() || links_.measurement == nullptr || !links_.measurement->IsSequenceUnderWay()) {
        return DialogResult::Yes;
    }
    // With the main window hidden, the measurement is stopped without asking.
    if (MainWindowVisible() && !ConfirmSequenceEnd(links_.measurement)) {
        return DialogResult::No;
    }
    links_.measurement->StopMeasurement();
    system.SetTaskOpen(false);
    // The base class's CloseAllDocuments is called, not the override, so ConfirmCloseTask is not
    // entered again.
    DocTemplate::CloseAllDocuments(false);
    return DialogResult::Yes;
}

void CMeasDocTemplate::CloseAllDocuments(bool endSession) {
    if (!endSession && MainWindowVisible()) {
        // The answer is not used: the task is marked closed and the documents close whatever it
        // is.
        ConfirmCloseTask();
    }
    GetSystemDatabase().SetTaskOpen(false);
    DocTemplate::CloseAllDocuments(endSession);
}
