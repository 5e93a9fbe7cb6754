/*
 * Hosts one form widget in the viewport, with no frame and no scroll bars, and measures it through
 * its layouts. Each text set through SetItemText can grow the FixedFrame around the view.
 */
#include "FormView.h"

#include "FixedFrame.h"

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
        // The inner layouts first (the innermost first), so that a text changed just now counts.
        const QList<QLayout*> inner = form_->findChildren<QLayout*>();
        for (auto it = inner.rbegin(); it != inner.rend(); ++it) {
            (*it)->activate();
        }
        layout->activate();
        // Takes the larger of the hint and the minimum in each direction, so the frame is never
        // sized below what the layout can hold.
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
    // A longer text makes the fixed-size frame larger, so that nothing of it is cut off.
    if (auto* frame = dynamic_cast<FixedFrame*>(GetParentFrame())) {
        frame->GrowToForm();
    }
}

void FormView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    // The form covers the viewport but never shrinks below FormSize; with no scroll bars, any
    // excess is cut off at the right and bottom.
    form_->setGeometry(QRect(QPoint(0, 0), viewport()->size().expandedTo(FormSize())));
}
