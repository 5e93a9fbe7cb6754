#include "ProgramParts.h"

#include "CommunicationDlg.h"
#include "MainFrame.h"
#include "MonitorConnection.h"
#include "ProcessObjects.h"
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

} // namespace

OnlineParts OnlineProgramParts() {
    OnlineParts parts;
    // The measurement windows (templates 129, 132, 133, 135 and 146), the task and sequence
    // dialogs and the window layout store join here as they are built.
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
