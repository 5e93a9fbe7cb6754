/*
 * Builds the Up/Download page and runs its two commands. Each command first makes sure a monitor
 * is connected and its stored filter configuration is loaded. A fresh load also refills the task
 * list. Download fills the monitor's setup from the current sequence and runs the download
 * transaction. Upload takes a new task's description or the selected task and hands over to
 * SequenceUpload.
 */
#include "UpDownloadPage.h"

#include "CommunicationDlg.h"
#include "CurrentSequence.h"
#include "FilterConfiguration.h"
#include "Messages.h"
#include "MonitorConnection.h"
#include "NewTaskDlg.h"
#include "OfflineSequenceSetup.h"
#include "OfflineTransactions.h"
#include "SequenceUpload.h"
#include "StandardCommands.h"
#include "TaskListBox.h"
#include "TextTable.h"
#include "TransactionDialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

// Disconnects the monitor when a button's work ends, however it ends.
class Disconnecting {
public:
    explicit Disconnecting(MonitorConnection& connection) : connection_(connection) {}
    // Runs on every exit from the holder's block, early return or exception alike.
    ~Disconnecting() { connection_.DisconnectMonitor(); }
    Disconnecting(const Disconnecting&) = delete;
    Disconnecting& operator=(const Disconnecting&) = delete;

private:
    MonitorConnection& connection_;
};

} // namespace

CUpDownloadPage::CUpDownloadPage(MonitorConnection& connection, FilterConfiguration& configuration,
                                 std::function<void()> exitProgram)
    : PropertyPage(TemplateId, QStringLiteral("Up/Download")), connection_(connection),
      configuration_(configuration), exitProgram_(std::move(exitProgram)) {
    if (!exitProgram_) {
        exitProgram_ = [] { std::exit(1); };
    }
}

void CUpDownloadPage::CreateControls() {
    auto* group = new QGroupBox(QStringLiteral("Upload Sequence from Gas Monitor"), this);
    auto* newTask = new QRadioButton(QStringLiteral("Upload to &new task"), group);
    auto* existingTask = new QRadioButton(QStringLiteral("Upload to &existing task:"), group);
    // Added in Target's order, so the first radio exchanges as NewTask (0) and the second as
    // ExistingTask (1).
    targets_.Add(newTask);
    targets_.Add(existingTask);
    tasks_ = new QListWidget(group);
    tasks_->setSortingEnabled(true);
    auto* upload = new QPushButton(QStringLiteral("U&pload Sequence"), group);
    auto* groupLayout = new QGridLayout(group);
    groupLayout->addWidget(newTask, 0, 0);
    groupLayout->addWidget(existingTask, 1, 0);
    groupLayout->addWidget(tasks_, 2, 0, 1, 2);
    groupLayout->addWidget(upload, 3, 1);
    groupLayout->setColumnStretch(0, 1);

    auto* download = new QPushButton(QStringLiteral("&Download Settings"), this);
    auto* downloadRow = new QHBoxLayout;
    downloadRow->addStretch();
    downloadRow->addWidget(download);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(downloadRow);

    Bind(UploadGroup, group);
    Bind(NewTaskRadio, newTask);
    Bind(ExistingTaskRadio, existingTask);
    Bind(TaskList, tasks_);
    Bind(UploadButton, upload);
    Bind(DownloadButton, download);
    connect(upload, &QPushButton::clicked, this, [this] { OnUploadSequence(); });
    connect(download, &QPushButton::clicked, this, [this] { OnDownloadSettings(); });
}

void CUpDownloadPage::DoDataExchange(DataExchange& dx) {
    // target_ starts as ExistingTask, so that radio is what the first load shows.
    ExchangeRadio(dx, targets_, target_);
}

void CUpDownloadPage::OnInitDialog() {
    PropertyPage::OnInitDialog();
    // A false from EnsureConnectedOrExit means the exit action has already run.
    if (!EnsureConnectedOrExit() || !LoadMonitorConfiguration()) {
        return; // no task list; the monitor stays connected
    }
    // Disconnected only after both steps succeed, so the idle page holds no connection.
    connection_.DisconnectMonitor();
}

bool CUpDownloadPage::LoadMonitorConfiguration() {
    const std::string serial = connection_.GetMonitor().Setup().serialNumber.Str();
    // Already loaded for this serial: the list was filled then and is not refilled.
    if (configuration_.IsLoaded(serial)) {
        return true;
    }
    if (!configuration_.LoadFilterConfiguration(connection_.GetMonitor(), serial)) {
        return false;
    }
    // Only a fresh load refills, so switching to another monitor shows that monitor's tasks.
    RefillTaskList();
    return true;
}

bool CUpDownloadPage::EnsureConnectedOrExit() {
    // Tried again after each OK of the Communication dialog; the loop ends only on a connection or
    // a Cancel.
    while (!connection_.EnsureConnected(false)) {
        CCommunicationDlg communication(connection_.GetState(), this);
        if (communication.DoModal() != DialogResult::Ok) {
            // The exit action may not return; if it does, false tells the caller to stop.
            exitProgram_();
            return false;
        }
    }
    return true;
}

void CUpDownloadPage::RefillTaskList() {
    QStringList serials;
    EmptyTaskList(*tasks_, serials);
    FillTaskList(*tasks_, serials, connection_.GetMonitor().Setup().serialNumber.Str(), false);
    // Each item carries its task's serial number itself, whatever the list's length.
    for (int row = 0; row < tasks_->count() && row < serials.size(); ++row) {
        tasks_->item(row)->setData(SerialRole, serials.at(row));
    }
}

void CUpDownloadPage::OnUploadSequence() {
    // A value the page refuses stops the upload before any connecting.
    if (!UpdateData(true)) {
        return;
    }
    // Connected first: the new task's dialog shows the serial number of the monitor it will
    // belong to.
    if (!EnsureConnectedOrExit() || !LoadMonitorConfiguration()) {
        return;
    }
    UploadTarget target;
    target.newTask = target_ == NewTask;
    if (target.newTask) {
        CNewTaskDlg dialog(this);
        if (dialog.DoModal() != DialogResult::Ok) {
            // No SequenceUpload runs after a cancelled dialog, so the monitor is disconnected
            // here.
            connection_.DisconnectMonitor();
            return;
        }
        target.description = dialog.GetDescription();
    } else {
        // With no current or selected item, both names stay empty, which the upload takes as no
        // task chosen.
        if (const QListWidgetItem* item = tasks_->currentItem(); item != nullptr && item->isSelected()) {
            target.description = item->text().toStdString();
            target.taskName = item->data(Qt::UserRole).toString().toStdString();
        }
    }
    // The upload gets the page's reconnect routine and refreshes the task list when a task is
    // created or taken back.
    SequenceUpload upload(
        connection_, [this] { return EnsureConnectedOrExit(); }, this);
    upload.OnUploadSequence(target, [this] { RefillTaskList(); });
}

void CUpDownloadPage::OnDownloadSettings() {
    if (!EnsureConnectedOrExit() || !LoadMonitorConfiguration()) {
        return;
    }
    // Declared after the checks, so a failed check keeps the monitor connected while every later
    // return disconnects.
    const Disconnecting disconnecting(connection_);
    GasMonitor& monitor = connection_.GetMonitor();
    // The current sequence's settings are written into a copy of the monitor's setup, which is
    // stored back before the transaction runs.
    MonitorSetup setup = monitor.GetSetup();
    FillMonitorSetup(GetCurrentSequence().Settings(), setup);
    monitor.SetSetup(setup);
    TransactionProgressDialog dialog(monitor, false, this);
    dialog.SetCaption(LoadStringText(DownloadingCaptionId));
    dialog.SetText(LoadStringText(DownloadingTextId));
    // A cancelled or failed download shows nothing here; only success shows the finished message.
    if (dialog.RunTransaction(CreateDownloadSettingsTransaction(monitor, dialog.Client()))) {
        ShowMessageText("Download finished: the gas monitor has the sequence settings.", MessageButtons::Ok,
                        MessageIcon::Information);
    }
}
