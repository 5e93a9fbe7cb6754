/*
 * Installs an event filter on a plain text edit. It turns Return or keypad Enter pressed without
 * Shift into a call to the given function and swallows the key, so no new line is typed. Every
 * other event goes on as usual.
 */
#include "EnterAccepts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

class EnterFilter : public QObject {
public:
    // The filter's parent is the edit, so Qt deletes the filter along with it.
    EnterFilter(QPlainTextEdit& edit, std::function<void()> ok) : QObject(&edit), ok_(std::move(ok)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & Qt::ShiftModifier)) {
                ok_();
                // True consumes the key press.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> ok_;
};

} // namespace

void AcceptOnEnter(QPlainTextEdit& edit, std::function<void()> ok) {
    edit.installEventFilter(new EnterFilter(edit, std::move(ok)));
}
