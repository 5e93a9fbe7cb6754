/*
 * Looks up dialog controls by numeric id and enables or shows groups of them, ignoring ids that
 * were never bound.
 */
#include "ControlMap.h"

void ControlMap::Bind(int id, QWidget* control) {
    control->setObjectName(QStringLiteral("control%1").arg(id));
    // Binding the same id again replaces the earlier control.
    controls_[id] = control;
}

QWidget* ControlMap::Item(int id) const {
    const auto found = controls_.find(id);
    // The QPointer becomes null once its widget is destroyed, so a deleted control reads as
    // nullptr instead of a dangling pointer.
    return found == controls_.end() ? nullptr : found->second.data();
}

void ControlMap::EnableItems(std::initializer_list<int> ids, bool enable) const {
    for (const int id : ids) {
        if (QWidget* control = Item(id)) {
            control->setEnabled(enable);
        }
    }
}

void ControlMap::ShowItems(std::initializer_list<int> ids, bool show) const {
    for (const int id : ids) {
        if (QWidget* control = Item(id)) {
            control->setVisible(show);
        }
    }
}
