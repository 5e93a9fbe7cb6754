#pragma once

#include <QWidget>

class SpinTarget;
class QToolButton;

// The up-down button beside a spin edit: its upper arrow calls Up of the target, its lower arrow
// Down. Both repeat while held. The arrows never take the focus, so the edit keeps its caret and
// selection (which choose the field that is stepped).
class CSpinButton : public QWidget {
public:
    explicit CSpinButton(QWidget* parent = nullptr);

    void SetSpinTarget(SpinTarget* target) { target_ = target; }
    SpinTarget* GetSpinTarget() const { return target_; }

    QToolButton* UpArrow() const { return up_; }
    QToolButton* DownArrow() const { return down_; }

private:
    SpinTarget* target_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
};
