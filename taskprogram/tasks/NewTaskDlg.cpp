/*
 * Asks for a new task's description and shows the connected monitor's serial number beside it.
 * CreateControls builds and binds the edit and the serial label, and OnInitDialog fills the label
 * from the monitor setup. OnOK checks the text and keeps it in description_, which the caller
 * reads through GetDescription once the dialog has ended with OK.
 */
#include "NewTaskDlg.h"

#include "MessageBoxSink.h"
#include "MonitorSetupSource.h"
#include "StandardCommands.h"
#include "SystemDatabase.h"
#include "TaskDialogIds.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CNewTaskDlg::CNewTaskDlg(QWidget* parent) : CNewTaskDlg(QStringLiteral("New Measurement Task"), parent) {}

CNewTaskDlg::CNewTaskDlg(const QString& caption, QWidget* parent) : SettingsDialog(152, caption, parent) {}

void CNewTaskDlg::CreateControls() {
    descriptionEdit_ = new QLineEdit(this);
    descriptionEdit_->setMinimumWidth(320);
    auto* serial = new QLabel(this);
    Bind(DescriptionEdit, descriptionEdit_);
    Bind(SerialText, serial);
    auto* form = new QFormLayout;
    auto* prompt = new QLabel(QStringLiteral("&Enter description:"), this);
    prompt->setBuddy(descriptionEdit_);
    form->addRow(prompt);
    form->addRow(descriptionEdit_);
    form->addRow(QStringLiteral("Gas Monitor Serial:"), serial);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddButtons(*layout);
}

void CNewTaskDlg::OnInitDialog() {
    Item<QLabel>(SerialText)->setText(QString::fromStdString(GetMonitorSetup().serialNumber.Str()));
    SettingsDialog::OnInitDialog();
}

void CNewTaskDlg::OnOK() {
    const QString text = descriptionEdit_->text();
    const std::string description = text.toStdString();
    int message = 0;
    // The checks run in order and only the first failure is reported, so an empty text never
    // reaches the database lookup. The length is counted in QString characters (UTF-16 units), so
    // the UTF-8 description can hold more bytes than MaxDescriptionLength.
    if (text.isEmpty()) {
        message = TaskString::EnterString;
    } else if (text.size() > MaxDescriptionLength) {
        message = TaskString::StringTooLong;
    } else if (GetSystemDatabase().TaskDescriptionExists(description)) {
        message = TaskString::TaskExists;
    }
    // On any failure the dialog stays open with the focus back in the edit and description_
    // unchanged.
    if (message != 0) {
        MessageBoxById(message);
        descriptionEdit_->setFocus();
        return;
    }
    description_ = description;
    EndDialog(DialogResult::Ok);
}
