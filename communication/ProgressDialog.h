#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QProgressBar;

// A modal progress dialog: caption, one line of text, a progress bar from 0 to 100 and Cancel,
// which rejects the dialog.
class ProgressDialog : public QDialog {
public:
    explicit ProgressDialog(QWidget* parent = nullptr);

    void SetCaption(const std::string& caption);
    void SetText(const std::string& text);

protected:
    QProgressBar& Bar() const { return *progress_; }

private:
    QLabel* label_;
    QProgressBar* progress_;
};
