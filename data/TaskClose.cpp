/*
 * Asks before ending a running sequence, then finishes closing the open task. ConfirmSequenceEnd
 * comes first; CloseEndedTask runs once no sequence is under way.
 */
#include "TaskClose.h"

#include "DataStringIds.h"
#include "MeasurementStore.h"
#include "Messages.h"
#include "MonitorLinks.h"
#include "SystemDatabase.h"
#include "TaskDocumentLinks.h"

#include <string>

bool ConfirmSequenceEnd(const MeasurementControl* measurement) {
    if (measurement == nullptr || !measurement->IsSequenceUnderWay()) {
        return true;
    }
    if (ShowMessage(GetDataStringIds().stopMeasurementQuestion, MessageButtons::OkCancel) !=
        MessageAnswer::Ok) {
        return false;
    }
    GetMeasurementStore().SetTaskClosing(true);
    return true;
}

void CloseEndedTask(OpenWindowsLayout* layout) {
    SystemDatabase& system = GetSystemDatabase();
    // A second call after the task is already closed does nothing.
    if (!system.IsTaskOpen()) {
        return;
    }
    // An empty text means the layout was stored or there was no layout; any other text goes into
    // the single close message.
    const std::string layoutFailure = layout != nullptr ? layout->SaveOpenWindows() : std::string();
    GetMeasurementStore().DiscardWaiting(layoutFailure);
    system.SetTaskOpen(false);
}
