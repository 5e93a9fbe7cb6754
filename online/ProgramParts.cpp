#include "ProgramParts.h"

#include "CommunicationDlg.h"
#include "CurrentSequence.h"
#include "MainFrame.h"
#include "MonitorConnection.h"
#include "NewTaskDlg.h"
#include "OpenTaskDlg.h"
#include "ProcessObjects.h"
#include "SequenceSheet.h"
#include "StandardCommands.h"
#include "StartSequenceDlg.h"
#include "UnitsDlg.h"
#include "UserEventDlg.h"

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
    // The measurement windows (templates 129, 132, 133, 135 and 146) and the window layout store
    // join here as they are built.
    parts.dialogs.newTask = []() -> std::optional<std::string> {
        CNewTaskDlg dialog(DialogParent());
        if (dialog.DoModal() != DialogResult::Ok) {
            return std::nullopt;
        }
        return dialog.GetDescription();
    };
    parts.dialogs.openTask = []() -> std::optional<TaskListEntry> {
        COpenTaskDlg dialog(OnlineMonitorConnection().IsOffline(), DialogParent());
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
        CUserEventDlg dialog(DialogParent());
        dialog.DoModal();
    };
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
