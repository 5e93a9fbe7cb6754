#pragma once

#include "ControlMap.h"
#include "View.h"

#include <QPointer>

class QWidget;

// A view that shows a form of controls in place of a drawing: the controls sit on one form widget
// at the view's top left, addressed by their control ids. The form does not scroll; its size is
// what the fixed-size frames take as their client size.
class FormView : public View {
public:
    FormView();

    QWidget* Form() const { return form_; }
    QWidget* Item(int id) const { return controls_.Item(id); }
    template <typename T> T* Item(int id) const { return controls_.Item<T>(id); }
    // The size of the filled form.
    QSize FormSize() const;

protected:
    void Bind(int id, QWidget* control) { controls_.Bind(id, control); }
    void SetItemText(int id, const QString& text) const;
    void ShowItems(std::initializer_list<int> ids, bool show) const { controls_.ShowItems(ids, show); }
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> form_;
    ControlMap controls_;
};
