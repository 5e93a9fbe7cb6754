/*
 * A modal dialog base. Controls are built and initial data loaded once, on first display. OK saves
 * through the data exchange and closes only when it succeeds. Cancel, Escape and the window's
 * close all end the dialog through OnCancel.
 */
#include "Dialog.h"

#include "StandardCommands.h"

#include <QAbstractButton>
#include <QShortcut>

Dialog::Dialog(int templateId, QWidget* parent) : QDialog(parent), templateId_(templateId) {
    // The standard help key sequence calls OnHelp.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { OnHelp(); });
}

void Dialog::EnsureCreated() {
    // The created_ flag makes CreateControls and OnInitDialog run once, however often DoModal is
    // called.
    if (created_) {
        return;
    }
    created_ = true;
    CreateControls();
    OnInitDialog();
}

int Dialog::DoModal() {
    EnsureCreated();
    return exec();
}

void Dialog::EndDialog(int result) {
    done(result);
}

bool Dialog::UpdateData(bool saving) {
    return RunDataExchange(saving, [this](DataExchange& dx) { DoDataExchange(dx); });
}

// QDialog sends Escape and the close box through reject, so overriding it sends both to OnCancel.
void Dialog::reject() {
    OnCancel();
}

void Dialog::OnInitDialog() {
    UpdateData(false);
}

void Dialog::OnOK() {
    // A failed exchange keeps the dialog open, with focus on the failing control.
    if (UpdateData(true)) {
        EndDialog(DialogResult::Ok);
    }
}

void Dialog::OnCancel() {
    EndDialog(DialogResult::Cancel);
}

void Dialog::Bind(int id, QWidget* control) {
    controls_.Bind(id, control);
    // Only buttons bound to the OK or Cancel result ids get automatic handlers. Other ids are just
    // stored in the control map.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (id == DialogResult::Ok) {
            connect(button, &QAbstractButton::clicked, this, [this] { OnOK(); });
        } else if (id == DialogResult::Cancel) {
            connect(button, &QAbstractButton::clicked, this, [this] { OnCancel(); });
        }
    }
}
