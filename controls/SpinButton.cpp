/*
 * Builds a column of two auto-repeating arrow buttons and forwards their clicks to the spin
 * target. While no target is set, clicks do nothing.
 */
#include "SpinButton.h"

#include "SpinTarget.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Without the focus, a click leaves the edit's caret in place, so the field under the caret is
    // the one stepped.
    button->setFocusPolicy(Qt::NoFocus);
    // While a button is held, auto-repeat emits clicked again and again, and each repeat is one
    // more Up or Down.
    button->setAutoRepeat(true);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(16);
    return button;
}

} // namespace

CSpinButton::CSpinButton(QWidget* parent)
    : QWidget(parent), up_(MakeArrow(this, Qt::UpArrow)), down_(MakeArrow(this, Qt::DownArrow)) {
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, [this] {
        if (target_ != nullptr) {
            target_->Up();
        }
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        if (target_ != nullptr) {
            target_->Down();
        }
    });
}
