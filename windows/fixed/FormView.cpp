#include "FormView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

FormView::FormView() : form_(new QWidget(viewport())) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form_->setAutoFillBackground(true);
}

QSize FormView::FormSize() const {
    if (QLayout* layout = form_->layout()) {
        layout->activate();
        return layout->sizeHint().expandedTo(layout->minimumSize());
    }
    return form_->sizeHint();
}

void FormView::SetItemText(int id, const QString& text) const {
    QWidget* item = controls_.Item(id);
    if (auto* label = qobject_cast<QLabel*>(item)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(item)) {
        button->setText(text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(item)) {
        edit->setPlainText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(item)) {
        line->setText(text);
    }
}

void FormView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    form_->setGeometry(QRect(QPoint(0, 0), viewport()->size().expandedTo(FormSize())));
}
