#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;

// The progress dialog of the record upload: caption, one line of text, a progress bar and
// Cancel. Cancel (and Escape) only asks the upload to stop; the upload closes the dialog.
class UploadProgressDialog : public QDialog {
public:
    explicit UploadProgressDialog(QWidget* parent = nullptr);

    void SetCaption(const std::string& caption);
    void SetText(const std::string& text);
    void SetRange(int maximum);
    void SetPosition(int position);
    int GetPosition() const;
    int GetMaximum() const;
    void SetCancelAction(std::function<void()> action) { cancel_ = std::move(action); }

    void reject() override;

private:
    QLabel* label_;
    QProgressBar* progress_;
    std::function<void()> cancel_;
};
