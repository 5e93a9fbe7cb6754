/*
 * Gives a line edit value stepping through the SpinTarget interface. The spin button it creates,
 * the arrow keys and the wheel all end in Up or Down, which the derived edits implement.
 * changeEvent keeps the button enabled exactly when the edit is.
 */
#include "SpinEdit.h"

#include "ControlMap.h"
#include "SpinButton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QWheelEvent>

// The button is a child of the edit's parent, not of the edit, so it can sit beside the edit in a
// row. Its height is fixed to the edit's hint.
SpinEdit::SpinEdit(QWidget* parent) : QLineEdit(parent), spin_(new CSpinButton(parent)) {
    spin_->SetSpinTarget(this);
    spin_->setFixedHeight(sizeHint().height());
    setAlignment(Qt::AlignRight);
}

QHBoxLayout* SpinEdit::MakeRow() {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(this);
    row->addWidget(spin_);
    return row;
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is let through so the keypad's arrow keys step too. With Shift, Ctrl or
    // Alt held, the key goes to the line edit.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Up) {
            Up();
            return;
        }
        if (event->key() == Qt::Key_Down) {
            Down();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void SpinEdit::wheelEvent(QWheelEvent* event) {
    // A read-only edit ignores the wheel event, so the event goes on to the parent widget.
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    const int delta = event->angleDelta().y();
    // One step per wheel event, whatever the size of the delta.
    if (delta > 0) {
        Up();
    } else if (delta < 0) {
        Down();
    }
    event->accept();
}

void SpinEdit::changeEvent(QEvent* event) {
    // The spin button goes with its edit when the edit is enabled or disabled.
    if (event->type() == QEvent::EnabledChange) {
        spin_->setEnabled(isEnabled());
    }
    QLineEdit::changeEvent(event);
}

void SubclassEditSpin(ControlMap& controls, SpinEdit& edit, int editId, int spinId) {
    controls.Bind(editId, &edit);
    controls.Bind(spinId, edit.Spin());
}
