#pragma once

#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <map>

// The controls of a dialog or property page by their control ids, as the dialog templates number
// them. Binding a control also names it "control<id>", so tests and tools find it by id.
class ControlMap {
public:
    void Bind(int id, QWidget* control);
    QWidget* Item(int id) const;
    template <typename T> T* Item(int id) const { return qobject_cast<T*>(Item(id)); }

    void EnableItems(std::initializer_list<int> ids, bool enable) const;
    void ShowItems(std::initializer_list<int> ids, bool show) const;

private:
    std::map<int, QPointer<QWidget>> controls_;
};
