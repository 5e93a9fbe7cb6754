#include "ProgramParts.h"

#include "CommunicationDlg.h"
#include "CurrentSequence.h"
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

OnlineParts OnlineProgramParts() {
    OnlineParts parts;
    // The measurement windows (templates 129, 132, 133, 135 and 146), the task and sequence
    // dialogs and the window layout store join here as they are built.
    parts.dialogs.newTask = []() -> std::optional<std::string> {
        CNewTaskDlg dialog(QApplication::activeWindow());
        if (dialog.DoModal() != DialogResult::Ok) {
            return std::nullopt;
        }
        return dialog.GetDescription();
    };
    parts.dialogs.openTask = []() -> std::optional<TaskListEntry> {
        COpenTaskDlg dialog(OnlineMonitorConnection().IsOffline(), QApplication::activeWindow());
        if (dialog.DoModal() != DialogResult::Ok) {
            return std::nullopt;
        }
        return dialog.GetTask();
    };
    parts.dialogs.startSequence = [] {
        CStartSequenceDlg dialog(QApplication::activeWindow());
        dialog.DoModal();
    };
    parts.dialogs.sequenceSettings = [] {
        COSequenceSheet sheet(GetCurrentSequence().Settings(), false, QApplication::activeWindow());
        sheet.DoModal();
    };
    parts.dialogs.userEvent = [] {
        CUserEventDlg dialog(QApplication::activeWindow());
        dialog.DoModal();
    };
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
