#pragma once

#include "DocTemplate.h"
#include "TaskDocumentLinks.h"

// The window template of the measurement programs: its documents are task documents (CDBDoc),
// and closing all of them closes the task, first asking to stop a running measurement.
class CMeasDocTemplate : public DocTemplate {
public:
    CMeasDocTemplate(int resourceId, QString templateString, FrameFactory makeFrame, ViewFactory makeView,
                     TaskDocumentLinks links);

    // Yes (DialogResult) when no task is open or no sequence is under way. While a sequence is
    // planned to start, starting or measuring: with the main window visible the user is asked to
    // stop the measurement, and No is the answer when declined; otherwise the measurement is
    // stopped, the task marked closed and the template's documents closed, and the answer is Yes.
    int ConfirmCloseTask();

    // Unless the session ends or the main window is hidden, first ConfirmCloseTask (its answer
    // only decides whether the measurement stops); then the task is marked closed and the
    // documents are closed.
    void CloseAllDocuments(bool endSession) override;

private:
    TaskDocumentLinks links_;
};
