/*
 * Calls a handler on each FocusIn of a widget through a filter parented to that widget. The filter
 * always returns false, so the widget still handles its focus as usual.
 */
#include "FocusHandler.h"

#include <QEvent>
#include <QWidget>

namespace {

class FocusFilter : public QObject {
public:
    FocusFilter(QWidget* control, std::function<void()> handler)
        : QObject(control), handler_(std::move(handler)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            handler_();
        }
        return false;
    }

private:
    std::function<void()> handler_;
};

} // namespace

void OnFocusIn(QWidget* control, std::function<void()> handler) {
    control->installEventFilter(new FocusFilter(control, std::move(handler)));
}
