#pragma once

#include "PropertyPage.h"
#include "RadioGroup.h"

#include <functional>

class FilterConfiguration;
class MonitorConnection;
class QListWidget;

// "Up/Download": sends the edited sequence settings to the monitor for measuring on its own
// ("Download Settings"), and brings the monitor's logged sequence into a new task or into one of
// the tasks of this monitor ("Upload Sequence"); each says when it has finished. The page
// connects to the monitor only while it works, and the program cannot go on without one: when none answers,
// the Communication dialog lets the user choose another port, and its Cancel ends the program.
// Both work only with the monitor's filter configuration that its last filter-information upload
// stored (the gases' molecular weights convert every value): while there is none, each says so
// again (message 211), sends nothing and stores nothing, and the monitor stays connected.
class CUpDownloadPage : public PropertyPage {
public:
    static constexpr int TemplateId = 138;
    enum Control {
        NewTaskRadio = 1005,
        ExistingTaskRadio = 1006,
        TaskList = 1050,
        UploadButton = 1003,
        DownloadButton = 1000,
        UploadGroup = 1051,
    };
    enum Target { NewTask = 0, ExistingTask = 1 };
    static constexpr int DownloadingCaptionId = 171;
    static constexpr int DownloadingTextId = 216;
    // The data role of a task list item that carries the task's serial number.
    static constexpr int SerialRole = Qt::UserRole + 1;

    // exitProgram ends the program when the user gives up connecting (empty: exit code 1).
    CUpDownloadPage(MonitorConnection& connection, FilterConfiguration& configuration,
                    std::function<void()> exitProgram = {});

    // Connects and identifies the monitor; while that fails, the Communication dialog runs, and
    // its Cancel ends the program. True when connected.
    bool EnsureConnectedOrExit();
    void OnUploadSequence();
    void OnDownloadSettings();

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    // Loads the connected monitor's stored filter configuration when it is not loaded yet and then
    // fills the task list; without one, message 211 and false.
    bool LoadMonitorConfiguration();
    void RefillTaskList();

    MonitorConnection& connection_;
    FilterConfiguration& configuration_;
    std::function<void()> exitProgram_;
    int target_ = ExistingTask;
    RadioGroup targets_;
    QListWidget* tasks_ = nullptr;
};
