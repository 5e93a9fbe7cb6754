/*
 * Forwards range and position to the base dialog's progress bar, which always starts at zero;
 * Cancel or Escape only runs the cancel action, which may be empty.
 */
#include "UploadProgressDialog.h"

#include <QProgressBar>

UploadProgressDialog::UploadProgressDialog(QWidget* parent) : ProgressDialog(parent) {}

void UploadProgressDialog::SetRange(int maximum) {
    Bar().setRange(0, maximum);
}

void UploadProgressDialog::SetPosition(int position) {
    Bar().setValue(position);
}

int UploadProgressDialog::GetPosition() const {
    return Bar().value();
}

int UploadProgressDialog::GetMaximum() const {
    return Bar().maximum();
}

// The base reject is never called, so the dialog stays open until the upload closes it.
void UploadProgressDialog::reject() {
    if (cancel_) {
        cancel_();
    }
}
