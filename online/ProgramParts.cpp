#include "ProgramParts.h"

#include "CommunicationDlg.h"
#include "MonitorConnection.h"
#include "ProcessObjects.h"
#include "UnitsDlg.h"

#include <QApplication>

OnlineParts OnlineProgramParts() {
    OnlineParts parts;
    // The measurement windows (templates 129, 132, 133, 135 and 146), the task and sequence
    // dialogs and the window layout store join here as they are built.
    parts.dialogs.units = [] {
        CUnitsDlg dialog(QApplication::activeWindow());
        dialog.DoModal();
    };
    parts.dialogs.communication = [] {
        CCommunicationDlg dialog(OnlineMonitorConnection().GetState(), QApplication::activeWindow());
        dialog.DoModal();
    };
    return parts;
}
