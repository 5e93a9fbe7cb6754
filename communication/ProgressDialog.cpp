/*
 * A modal dialog with a caption, a text line, a 0–100 progress bar and a Cancel button that
 * rejects it. Subclasses drive the bar through Bar().
 */
#include "ProgressDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ProgressDialog::ProgressDialog(QWidget* parent)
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

void ProgressDialog::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void ProgressDialog::SetText(const std::string& text) {
    label_->setText(QString::fromStdString(text));
}
