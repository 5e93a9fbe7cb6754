#pragma once

#include "SettingsDialog.h"
#include "SystemDatabase.h"

#include <QStringList>

class QListWidget;

// "Open Measurement Task": the tasks of the connected monitor (every task when working offline),
// sorted by description, in a single-selection list that opens with nothing selected. The serial
// number shown is the connected monitor's until a task is selected (none when working offline),
// then the selected task's. OK, Return or a double click takes the selected task.
class COpenTaskDlg : public SettingsDialog {
public:
    enum Control { TaskList = 1050, SerialText = 1147 };

    explicit COpenTaskDlg(bool offline, QWidget* parent = nullptr);
    // The same dialog under the caption of another program ("Open Calibration Task").
    COpenTaskDlg(bool offline, const QString& caption, QWidget* parent);

    // The chosen task after OK: its description, data-source name and monitor serial number.
    const TaskListEntry& GetTask() const { return task_; }

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    // The selected entry's row; -1 when none is selected.
    int SelectedRow() const;
    void OnSelectionChange();

    bool offline_;
    TaskListEntry task_;
    QStringList serials_;
    QListWidget* list_ = nullptr;
};
