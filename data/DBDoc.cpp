#include "DBDoc.h"

#include "MeasurementStore.h"
#include "MonitorLinks.h"
#include "SystemDatabase.h"
#include "TaskClose.h"

CDBDoc::~CDBDoc() {
    WithdrawTaskDocument(this);
}

bool CDBDoc::OnOpenDocument(const QString&) {
    if (links_.layout != nullptr) {
        links_.layout->RestoreOpenWindows();
    }
    return true;
}

bool CDBDoc::CloseOpenTask() {
    if (!GetSystemDatabase().IsTaskOpen()) {
        return true;
    }
    if (!ConfirmSequenceEnd(links_.measurement)) {
        return false;
    }
    if (links_.measurement != nullptr && links_.measurement->IsSequenceUnderWay()) {
        links_.measurement->StopMeasurement();
        // A sequence that could not be waited for keeps the task open, with its locks, until it has
        // ended.
        if (links_.measurement->IsSequenceUnderWay()) {
            GetMeasurementStore().SetTaskClosing(false);
            return false;
        }
    }
    CloseEndedTask(links_.layout);
    return true;
}
