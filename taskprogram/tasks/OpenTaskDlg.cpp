/*
 * Lists the stored tasks so the user can pick one, and keeps the pick. FillTaskList fills the list
 * widget and serials_ at initialisation, so a row index points into both. A selection change
 * copies that row's serial into the label. OnOK copies the row's description, name and serial into
 * task_ before emptying the list, and OnCancel empties it too, so both ways out call
 * EmptyTaskList.
 */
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
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChange(); });
    // A double click goes through the same OnOK as the button, so it gets the same check for a
    // selection.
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
    // Working without the monitor there is no connected monitor's serial to show.
    Item<QLabel>(SerialText)->setText(offline_ ? QString() : QString::fromStdString(monitorSerial));
    // The monitor's serial is passed on even when offline_ blanks the label, and serials_ is
    // filled row for row with the list.
    FillTaskList(*list_, serials_, monitorSerial, offline_);
    // No row is current either: a list taking the focus would otherwise put its focus frame on
    // the first row, which looks selected, and the first Down would then skip that row.
    list_->setCurrentIndex(QModelIndex());
    list_->setFocus();
}

int COpenTaskDlg::SelectedRow() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // With SingleSelection at most one item is selected, so the first one is the selection.
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}

void COpenTaskDlg::OnSelectionChange() {
    const int row = SelectedRow();
    // A row past the end of serials_ changes nothing. When the selection is cleared the row is -1
    // and the label keeps the last serial shown.
    if (row >= 0 && row < serials_.size()) {
        Item<QLabel>(SerialText)->setText(serials_.at(row));
    }
}

void COpenTaskDlg::OnOK() {
    const int row = SelectedRow();
    if (row < 0) {
        MessageBoxById(TaskString::SelectItem);
        list_->setFocus();
        return;
    }
    // All three values are read before EmptyTaskList runs, since the row's item is gone
    // afterwards. serials_.value gives an empty string, not a failure, for a row without a serial.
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
