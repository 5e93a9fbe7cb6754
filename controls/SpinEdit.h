#pragma once

#include "SpinTarget.h"

#include <QLineEdit>

class CSpinButton;
class ControlMap;
class QHBoxLayout;

// An edit with its spin button. The spin button, the Up and Down arrow keys and the mouse wheel
// all step the value (Up / Down); Enter and Escape are left to the dialog. The spin button is
// made beside the edit, in the same parent.
class SpinEdit : public QLineEdit, public SpinTarget {
public:
    explicit SpinEdit(QWidget* parent);

    CSpinButton* Spin() const { return spin_; }

    // The edit and its spin button side by side, for a dialog's layout.
    QHBoxLayout* MakeRow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CSpinButton* spin_;
};

// Binds the edit and its spin button to their control ids.
void SubclassEditSpin(ControlMap& controls, SpinEdit& edit, int editId, int spinId);
