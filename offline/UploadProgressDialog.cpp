#include "UploadProgressDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

UploadProgressDialog::UploadProgressDialog(QWidget* parent)
    : QDialog(parent), label_(new QLabel(this)), progress_(new QProgressBar(this)) {
    setModal(true);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(progress_);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    setMinimumWidth(320);
}

void UploadProgressDialog::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void UploadProgressDialog::SetText(const std::string& text) {
    label_->setText(QString::fromStdString(text));
}

void UploadProgressDialog::SetRange(int maximum) {
    progress_->setRange(0, maximum);
}

void UploadProgressDialog::SetPosition(int position) {
    progress_->setValue(position);
}

int UploadProgressDialog::GetPosition() const {
    return progress_->value();
}

int UploadProgressDialog::GetMaximum() const {
    return progress_->maximum();
}

void UploadProgressDialog::reject() {
    if (cancel_) {
        cancel_();
    }
}
