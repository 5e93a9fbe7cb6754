#include "OpenTaskDlg.h"

#include "MessageBoxSink.h"
#include "MonitorSetupSource.h"
#include "StandardCommands.h"
#include "TaskDialogIds.h"
#include "TaskListBox.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

COpenTaskDlg::COpenTaskDlg(bool offline, QWidget* parent)
    : COpenTaskDlg(offline, QStringLiteral("Open Measurement Task"), parent) {}

COpenTaskDlg::COpenTaskDlg(bool offline, const QString& caption, QWidget* parent)
    : SettingsDialog(137, caption, parent), offline_(offline) {}

void COpenTaskDlg::CreateControls() {
    list_ = new QListWidget(this);
    list_->setMinimumSize(360, 200);
    auto* serial = new QLabel(this);
    Bind(TaskList, list_);
    Bind(SerialText, serial);
    connect(list_, &QListWidget::currentRowChanged, this, [this] { OnSelectionChange(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });

    auto* prompt = new QLabel(QStringLiteral("&Select task:"), this);
    prompt->setBuddy(list_);
    auto* form = new QFormLayout;
    form->addRow(prompt);
    form->addRow(list_);
    form->addRow(QStringLiteral("Gas Monitor Serial:"), serial);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddButtons(*layout);
}

void COpenTaskDlg::OnInitDialog() {
    SettingsDialog::OnInitDialog();
    const std::string monitorSerial = GetMonitorSetup().serialNumber.Str();
    Item<QLabel>(SerialText)->setText(QString::fromStdString(monitorSerial));
    FillTaskList(*list_, serials_, monitorSerial, offline_);
    list_->setCurrentRow(-1);
    list_->setFocus();
}

void COpenTaskDlg::OnSelectionChange() {
    const int row = list_->currentRow();
    if (row >= 0 && row < serials_.size()) {
        Item<QLabel>(SerialText)->setText(serials_.at(row));
    }
}

void COpenTaskDlg::OnOK() {
    const int row = list_->currentRow();
    if (row < 0 || list_->item(row) == nullptr || !list_->item(row)->isSelected()) {
        MessageBoxById(TaskString::SelectItem);
        list_->setFocus();
        return;
    }
    task_.description = list_->item(row)->text().toStdString();
    task_.name = TaskNameAt(*list_, row).toStdString();
    task_.serial = serials_.value(row).toStdString();
    EmptyTaskList(*list_, serials_);
    EndDialog(DialogResult::Ok);
}

void COpenTaskDlg::OnCancel() {
    EmptyTaskList(*list_, serials_);
    SettingsDialog::OnCancel();
}
