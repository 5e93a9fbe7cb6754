#pragma once

#include "ProgressDialog.h"

#include <functional>

// The progress dialog of the record upload: caption, one line of text, a progress bar and
// Cancel. Cancel (and Escape) only asks the upload to stop; the upload closes the dialog.
class UploadProgressDialog : public ProgressDialog {
public:
    explicit UploadProgressDialog(QWidget* parent = nullptr);

    void SetRange(int maximum);
    void SetPosition(int position);
    int GetPosition() const;
    int GetMaximum() const;
    void SetCancelAction(std::function<void()> action) { cancel_ = std::move(action); }

    void reject() override;

private:
    std::function<void()> cancel_;
};
