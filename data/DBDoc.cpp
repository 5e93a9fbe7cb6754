#include "DBDoc.h"

#include "DataStringIds.h"
#include "Messages.h"
#include "MonitorLinks.h"
#include "SystemDatabase.h"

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
    SystemDatabase& system = GetSystemDatabase();
    if (!system.IsTaskOpen()) {
        return true;
    }
    if (links_.measurement != nullptr && links_.measurement->IsSequenceUnderWay()) {
        if (ShowMessage(GetDataStringIds().stopMeasurementQuestion, MessageButtons::OkCancel) !=
            MessageAnswer::Ok) {
            return false;
        }
        links_.measurement->StopMeasurement();
    }
    if (links_.layout != nullptr) {
        links_.layout->SaveOpenWindows();
    }
    system.SetTaskOpen(false);
    return true;
}
